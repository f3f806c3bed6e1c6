#include "app/WindowPlayer.h"

int main(int argc, char** argv) { return vx::PlayFromCommandLine(argc, argv, nullptr); }
