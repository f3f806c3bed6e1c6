#include "app/Runner.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
  CLI::App cli{"Vornex"};
  vx::app::AddRunCommand(cli);
  CLI11_PARSE(cli, argc, argv);
  return 0;
}
