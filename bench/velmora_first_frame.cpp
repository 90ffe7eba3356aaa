// The program's own start-up, stopped at its first frame.
#include "app/velmora_main.h"
#include "bench/first_frame.h"
#include "ui/qt/Unit1.h"

int main(int argc, char* argv[]) {
    return velmora::app::run(argc, argv, [](velmora::qt::TMainForm& form) {
        // Lives until the process leaves at the first frame.
        new velmora::bench::FirstFrame(form);
    });
}
