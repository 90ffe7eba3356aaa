// Velmora: changes the letter case of every file name in a folder.
#include "app/velmora_main.h"

int main(int argc, char* argv[]) {
    return velmora::app::run(argc, argv);
}
