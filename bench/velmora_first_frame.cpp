// The program's own start-up, stopped at its first frame.
#include "ui/qt/Unit1.h"
#include "first_frame.h"
#include "velmora_main.h"

int main(int argc, char* argv[]) {
    return velmoraMain(argc, argv, [](TMainForm& form) {
        // Lives until the process leaves at the first frame.
        new velmora::bench::FirstFrame(form);
    });
}
