// Velmora: changes the letter case of every file name in a folder.
#include "velmora_main.h"

int main(int argc, char* argv[]) { return velmoraMain(argc, argv); }
