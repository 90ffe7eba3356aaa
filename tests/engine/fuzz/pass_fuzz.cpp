// Whole renaming passes over a folder held in memory. The input picks the
// names, POSIX-like or Windows-like attributes, case-sensitive or not, a
// refusing rename or none, the listing order, and faults at each call:
// renames that fail, renames reported done but not done, listings that stop
// with an error. Then it checks what must hold whatever happens:
// - no file is lost or replaced;
// - a name changes only to its own case, or to a temporary name (under a
//   fault) that one more pass without faults removes, or to a visible name
//   set aside;
// - no row names a file the folder does not hold, and none comes twice;
// - nothing outside the folder is asked for, and entries that take no part
//   keep their names.
#include "engine/internal/temporary_name.h"
#include "engine/platform/file_system.h"
#include "engine/renaming_pass.h"
#include "tests/engine/ascii_case.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using velmora::engine::platform::EntryVisitor;
using velmora::engine::platform::Folder;
using velmora::engine::platform::RawEntry;
using velmora::engine::platform::RenameResult;
using velmora::engine::platform::RenameStatus;
using velmora::engine::platform::SameFile;
namespace platform = velmora::engine::platform;
using velmora::test::asciiCase;

void check(bool ok) {
    if (!ok)
        std::abort();
}

bool validName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.size() <= 255 &&
           name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

struct Entry {
    std::string name;
    int id;
    std::uint32_t attributes; // Windows-like: as set; POSIX-like: the type only
};

struct Model {
    bool ignoresCase = false;
    bool flag = true;
    bool windowsLike = false;
    bool writable = true;
    bool numbersPerPath = false;
    int order = 0;
    bool faults = true;
    FuzzedDataProvider* input = nullptr;
    std::vector<Entry> entries;

    // 0 none, 1 fail, 2 reported done but not done / listing stops.
    int fault() {
        if (!faults || input->remaining_bytes() == 0)
            return 0;
        const auto pick = input->ConsumeIntegral<std::uint8_t>();
        return pick < 16 ? 1 : pick < 32 ? 2 : 0;
    }
    bool same(const std::string& a, const std::string& b) const {
        return ignoresCase ? asciiCase(a, true) == asciiCase(b, true) : a == b;
    }
    Entry* find(const std::string& name) {
        for (Entry& entry : entries) {
            if (same(entry.name, name))
                return &entry;
        }
        return nullptr;
    }
    std::uint32_t attributesOf(const Entry& entry) const {
        if (windowsLike)
            return entry.attributes;
        return entry.attributes | (entry.name[0] == '.' ? std::uint32_t{platform::kHidden} : 0u);
    }
    // A plain rename, which replaces what `to` names.
    RenameStatus plainRename(const std::string& from, const std::string& to) {
        check(validName(from) && validName(to));
        if (!writable)
            return RenameStatus::Failed;
        const int f = fault();
        if (f == 1)
            return RenameStatus::Failed;
        Entry* source = find(from);
        if (source == nullptr)
            return RenameStatus::Failed;
        if (f == 2)
            return RenameStatus::Done;
        const int id = source->id;
        std::erase_if(entries, [&](const Entry& e) { return e.id != id && same(e.name, to); });
        find(from)->name = to;
        return RenameStatus::Done;
    }
};

class MemoryFolder final : public Folder {
public:
    explicit MemoryFolder(Model& model) : model_(model) {}

    std::error_code list(const EntryVisitor& visit) override {
        std::vector<Entry> now = model_.entries;
        if (model_.order == 1)
            std::reverse(now.begin(), now.end());
        else if (model_.order == 2 && !now.empty())
            std::rotate(now.begin(), now.begin() + 1, now.end());
        visit(RawEntry{".", platform::kDirectory});
        visit(RawEntry{"..", platform::kDirectory});
        for (const Entry& entry : now) {
            if (model_.fault() == 2)
                return std::make_error_code(std::errc::io_error);
            visit(RawEntry{entry.name, model_.attributesOf(entry)});
        }
        return {};
    }
    RenameResult renameNoReplace(const std::string& from, const std::string& to) override {
        check(validName(from) && validName(to));
        if (!model_.writable)
            return RenameStatus::Failed;
        const int f = model_.fault();
        if (f == 1)
            return RenameStatus::Failed;
        Entry* source = model_.find(from);
        if (source == nullptr)
            return RenameStatus::Failed;
        if (model_.find(to) != nullptr)
            return RenameStatus::TargetExists;
        if (f == 2)
            return RenameStatus::Done;
        source->name = to;
        return RenameStatus::Done;
    }
    bool refusesAtomically() override { return model_.flag; }
    SameFile sameFile(const std::string& a, const std::string& b) override {
        check(validName(a) && validName(b));
        const Entry* first = model_.find(a);
        const Entry* second = model_.find(b);
        if (first == nullptr || second == nullptr)
            return SameFile::Missing;
        if (first->id == second->id)
            return model_.numbersPerPath ? SameFile::Unknown : SameFile::Yes;
        return model_.flag ? SameFile::No : SameFile::Unknown;
    }
    RenameResult respell(const std::string& from, const std::string& to) override {
        return model_.plainRename(from, to);
    }
    platform::LockResult lockForPass() override { return {platform::LockStatus::Held, {}}; }
    bool writable() override { return model_.writable; }
    RenameResult renameToOwnName(const std::string& from, const std::string& to) override {
        if (model_.flag)
            return renameNoReplace(from, to);
        return model_.plainRename(from, to);
    }

private:
    Model& model_;
};

class MemoryFileSystem final : public platform::FileSystem {
public:
    explicit MemoryFileSystem(Model& model) : model_(model) {}
    std::unique_ptr<Folder> openFolder(const std::string& prefix, std::error_code&) override {
        check(prefix == "/fuzz/");
        return std::make_unique<MemoryFolder>(model_);
    }
    // No record: a model folder has nothing to take back, and the machine's
    // state folder stays out of the run.
    std::unique_ptr<platform::StateFiles> openStateFiles(std::error_code& error) override {
        error = std::make_error_code(std::errc::read_only_file_system);
        return nullptr;
    }

private:
    Model& model_;
};

struct Rows final : velmora::engine::RowSink {
    std::vector<std::string> rows;
    void appendRow(std::string_view name) override { rows.emplace_back(name); }
    void showList() override {}
};

std::string makeName(FuzzedDataProvider& input) {
    static constexpr char kAlphabet[] = "aAbBzZ.~-_1 \xc3\x89";
    const auto length = input.ConsumeIntegralInRange<std::size_t>(1, 10);
    std::string name;
    for (std::size_t i = 0; i < length; ++i)
        name += kAlphabet[input.ConsumeIntegralInRange<std::size_t>(0, sizeof kAlphabet - 2)];
    return name;
}

// The names a file may have after passes: its own in any of its cases, set
// aside (a file set aside may be set aside again by a later pass), or a
// temporary name carrying any of those.
bool allowed(const std::string& now, const std::string& original) {
    std::set<std::string> names{original, asciiCase(original, true), asciiCase(original, false)};
    if (names.contains(now))
        return true; // the common case, without building the rest
    for (int depth = 0; depth < 2; ++depth) {
        std::set<std::string> more;
        for (const std::string& name : names) {
            for (int copy = 1; copy <= 8; ++copy) { // at most 8 files
                const std::string aside = velmora::engine::setAsideName(name, "name taken", copy);
                more.insert({aside, asciiCase(aside, true), asciiCase(aside, false)});
            }
        }
        names.merge(more);
    }
    if (names.contains(now))
        return true;
    const auto carried = velmora::engine::parseTemporaryName(now);
    return carried && names.contains(carried->oldName);
}

void checkFolder(const Model& model, const std::map<int, Entry>& start) {
    std::set<int> ids;
    for (const Entry& entry : model.entries) {
        check(ids.insert(entry.id).second);
        const Entry& was = start.at(entry.id);
        const bool takesPart =
            (model.attributesOf(was) & (platform::kDirectory | platform::kSystem |
                                        platform::kHidden | platform::kVolumeLabel)) == 0 ||
            velmora::engine::parseTemporaryName(was.name).has_value();
        if (!takesPart)
            check(entry.name == was.name);
        else
            check(allowed(entry.name, was.name) || [&] {
                const auto carried = velmora::engine::parseTemporaryName(was.name);
                return carried && allowed(entry.name, carried->oldName);
            }());
    }
    check(ids.size() == start.size()); // nothing lost or replaced
}

void checkRows(const Model& model, const std::vector<std::string>& rows) {
    std::set<std::string> seen;
    for (const std::string& row : rows) {
        check(seen.insert(row).second);
        const bool held = std::any_of(model.entries.begin(), model.entries.end(),
                                      [&](const Entry& e) { return e.name == row; });
        check(held);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    Model model;
    model.input = &input;
    model.ignoresCase = input.ConsumeBool();
    model.flag = input.ConsumeBool();
    model.windowsLike = input.ConsumeBool();
    model.writable = input.ConsumeIntegralInRange(0, 7) != 0;
    model.numbersPerPath = !model.flag && input.ConsumeBool();
    model.order = input.ConsumeIntegralInRange(0, 2);
    const bool lowerMode = input.ConsumeBool();

    const auto count = input.ConsumeIntegralInRange(0, 8);
    std::map<int, Entry> start;
    for (int id = 0; id < count; ++id) {
        std::string name = makeName(input);
        if (input.ConsumeIntegralInRange(0, 5) == 0) {
            // A file a killed pass left away under a temporary name.
            const auto leftover = velmora::engine::temporaryName(name, input.ConsumeBool(), 7,
                                                                 static_cast<std::uint32_t>(id));
            if (leftover)
                name = *leftover;
        }
        if (model.find(name) != nullptr || !validName(name))
            continue;
        std::uint32_t attributes = platform::kArchive;
        switch (input.ConsumeIntegralInRange(0, 7)) {
        case 0:
            attributes = platform::kDirectory;
            break;
        case 1:
            attributes =
                model.windowsLike ? platform::kArchive | platform::kHidden : platform::kArchive;
            break;
        case 2:
            attributes = platform::kSystem;
            break;
        default:
            break;
        }
        model.entries.push_back({name, id, attributes});
        start.emplace(id, model.entries.back());
    }
    const auto cap = input.ConsumeIntegralInRange<std::int32_t>(0, 9);

    MemoryFileSystem fileSystem(model);
    Rows first;
    velmora::engine::runRenamingPass("/fuzz", lowerMode, cap, first, fileSystem);
    checkFolder(model, start);
    checkRows(model, first.rows);

    // Without faults, one more pass leaves nothing under a temporary name.
    model.faults = false;
    model.writable = true;
    Rows second;
    velmora::engine::runRenamingPass("/fuzz", lowerMode, 0, second, fileSystem);
    checkFolder(model, start);
    checkRows(model, second.rows);
    for (const Entry& entry : model.entries)
        check(!velmora::engine::parseTemporaryName(entry.name) ||
              (model.attributesOf(entry) & (platform::kDirectory | platform::kSystem)) != 0);
    return 0;
}
