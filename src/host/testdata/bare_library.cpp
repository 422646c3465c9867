// A loadable library with none of the entries that the host looks for: loading it works,
// registering it must say what is missing.
extern "C" __attribute__((visibility("default"))) int KestrovaHostBareLibrary() {
  return 1;
}
