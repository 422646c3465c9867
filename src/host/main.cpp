// kestrova-browser: the stand-in browser program.
#include <iostream>
#include <string>
#include <vector>

#include "host/command_line.h"
#include "host/run_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int status = host::RunCommand(args, std::cout, std::cerr);
  // What went to standard output must have reached it: a full disk is a failure too.
  if (!std::cout.flush()) {
    std::cerr << "kestrova-browser: cannot write to standard output\n";
    return host::kExitFailed;
  }
  return status;
}
