// kestrova-browser: the stand-in browser program.
#include <iostream>
#include <string>
#include <vector>

#include "host/run_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return host::RunCommand(args, std::cout, std::cerr);
}
