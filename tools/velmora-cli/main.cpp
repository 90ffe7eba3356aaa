// Renames every plain file of a folder to lower or upper case from the
// command line and prints the renamed files as numbered rows.
#include "engine/folder_count.h"
#include "engine/renaming_pass.h"

#include <cstdio>
#include <string_view>

namespace {

class PrintingSink final : public velmora::engine::RowSink {
public:
    void appendRow(std::string_view name) override {
        // Names are raw bytes in the system's encoding: written unchanged.
        std::printf("%d ", ++row_);
        std::fwrite(name.data(), 1, name.size(), stdout);
        std::fputc('\n', stdout);
    }
    void showList() override {}

private:
    int row_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc == 3 ? argv[2] : "";
    if (mode != "lower" && mode != "upper") {
        std::fprintf(stderr, "usage: velmora-cli FOLDER lower|upper\n");
        return 2;
    }
    const std::string_view folder = argv[1];
    PrintingSink sink;
    velmora::engine::runRenamingPass(folder, mode == "lower", velmora::engine::folderCount(folder),
                                     sink);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
