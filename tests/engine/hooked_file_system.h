// The native file system with hooks: to act at the moment of any call, to log
// the order of calls, or to play a driver that reports renames it never does
// or that has no refusing rename.
#pragma once

#include "engine/platform/file_system.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace velmora::test {

class HookedFileSystem final : public engine::platform::FileSystem {
public:
    // Runs before each rename of either kind.
    std::function<void(const std::string& from, const std::string& to)> beforeRename;
    // Runs before every call on a folder, with the call's log line.
    std::function<void(const std::string& call)> beforeCall;
    bool pretendRenames = false;
    // Exact errors to answer with instead of the system: a rename of either
    // kind from a name of this map fails with its error; openFolder and list
    // fail with theirs when set.
    std::map<std::string, std::error_code> refuseRenameFrom;
    std::error_code refuseOpen;
    // What taking the folder's lock comes to, instead of the system's lock.
    std::optional<engine::platform::LockResult> lockAnswer;
    std::error_code refuseList;
    // Asked before each entry of each listing (both counted from 0): true
    // ends that listing there with an error.
    std::function<bool(int listing, int entry)> stopListing;
    // "list" per listing, "entry NAME" per entry, "rename FROM TO" (either
    // refusing or to a name of the pass's own), "respell FROM TO",
    // "same A B", "finish TEMPORARY TO" and "lock" per call.
    std::vector<std::string> calls;

    std::unique_ptr<engine::platform::Folder> openFolder(const std::string& prefix,
                                                         std::error_code& error) override {
        if (refuseOpen) {
            error = refuseOpen;
            return nullptr;
        }
        auto real = engine::platform::nativeFileSystem().openFolder(prefix, error);
        if (!real)
            return nullptr;
        return std::make_unique<HookedFolder>(*this, std::move(real));
    }

private:
    class HookedFolder final : public engine::platform::Folder {
    public:
        HookedFolder(HookedFileSystem& owner, std::unique_ptr<engine::platform::Folder> real)
            : owner_(owner), real_(std::move(real)) {}
        std::error_code list(const engine::platform::EntryVisitor& visit) override {
            log("list");
            if (owner_.refuseList)
                return owner_.refuseList;
            const int listing = listings_++;
            int index = 0;
            bool stopped = false;
            const std::error_code error = real_->list([&](const engine::platform::RawEntry& entry) {
                if (stopped || (owner_.stopListing && owner_.stopListing(listing, index++))) {
                    stopped = true;
                    return;
                }
                owner_.calls.push_back("entry " + std::string(entry.name));
                visit(entry);
            });
            if (error)
                return error;
            return stopped ? std::make_error_code(std::errc::io_error) : std::error_code();
        }
        engine::platform::RenameResult renameNoReplace(const std::string& from,
                                                       const std::string& to) override {
            log("rename " + from + " " + to);
            return hooked(from, to, [&] { return real_->renameNoReplace(from, to); });
        }
        bool refusesAtomically() override { return real_->refusesAtomically(); }
        engine::platform::SameFile sameFile(const std::string& a, const std::string& b) override {
            log("same " + a + " " + b);
            return real_->sameFile(a, b);
        }
        engine::platform::RenameResult respell(const std::string& from,
                                               const std::string& to) override {
            log("respell " + from + " " + to);
            return hooked(from, to, [&] { return real_->respell(from, to); });
        }
        engine::platform::LockResult lockForPass() override {
            log("lock");
            if (owner_.lockAnswer)
                return *owner_.lockAnswer;
            return real_->lockForPass();
        }
        bool writable() override { return real_->writable(); }
        engine::platform::RenameResult renameToOwnName(const std::string& from,
                                                       const std::string& to) override {
            log("rename " + from + " " + to);
            return hooked(from, to, [&] { return real_->renameToOwnName(from, to); });
        }
        engine::platform::RenameResult finishInterrupted(const std::string& temporary,
                                                         const std::string& to) override {
            log("finish " + temporary + " " + to);
            return real_->finishInterrupted(temporary, to);
        }
        std::error_code listNames(const engine::platform::EntryVisitor& visit) override {
            return list(visit);
        }
        std::error_code identify(const std::string& name,
                                 engine::platform::FileIdentity& identity) override {
            return real_->identify(name, identity);
        }
        bool numbersFilesStably() override { return real_->numbersFilesStably(); }
        engine::platform::FolderIdentity identity() override { return real_->identity(); }
        std::string path() override { return real_->path(); }
        engine::platform::RenameResult
        removeIfSame(const std::string& name,
                     const engine::platform::FileIdentity& expected) override {
            log("remove " + name);
            return real_->removeIfSame(name, expected);
        }
        bool respellsInOneStep() override { return real_->respellsInOneStep(); }
        void watchPlaceholders(engine::platform::PlaceholderWatch* watch) override {
            real_->watchPlaceholders(watch);
        }
        void watchFolderRenames(engine::platform::FolderRenameWatch* watch) override {
            real_->watchFolderRenames(watch);
        }
        engine::platform::RenameResult
        removeEmptyFolder(const std::string& name,
                          const engine::platform::FolderIdentity& expected) override {
            log("remove folder " + name);
            return real_->removeEmptyFolder(name, expected);
        }
        void knowOwnNames(engine::platform::OwnNameCheck isOwnName) override {
            real_->knowOwnNames(isOwnName);
        }
        void removeProbeLeftover(const std::string& name) override {
            log("remove probe " + name);
            real_->removeProbeLeftover(name);
        }
        // A folder below is hooked as its parent is.
        std::unique_ptr<engine::platform::Folder> openChild(const std::string& name,
                                                            std::error_code& error) override {
            log("open " + name);
            auto child = real_->openChild(name, error);
            if (!child)
                return nullptr;
            return std::make_unique<HookedFolder>(owner_, std::move(child));
        }
        engine::platform::RenameResult renameFolder(const std::string& from,
                                                    const std::string& to) override {
            log("rename folder " + from + " " + to);
            return hooked(from, to, [&] { return real_->renameFolder(from, to); });
        }

    private:
        // A rename as the hooks have it: the hook runs first, then a refusal
        // or a pretended success stands in for the real call.
        template <typename Real>
        engine::platform::RenameResult hooked(const std::string& from, const std::string& to,
                                              Real real) {
            if (owner_.beforeRename)
                owner_.beforeRename(from, to);
            if (const auto refused = owner_.refuseRenameFrom.find(from);
                refused != owner_.refuseRenameFrom.end())
                return {engine::platform::RenameStatus::Failed, refused->second};
            if (owner_.pretendRenames)
                return engine::platform::RenameStatus::Done;
            return real();
        }
        void log(const std::string& call) {
            owner_.calls.push_back(call);
            if (owner_.beforeCall)
                owner_.beforeCall(call);
        }
        HookedFileSystem& owner_;
        std::unique_ptr<engine::platform::Folder> real_;
        int listings_ = 0;
    };
};

} // namespace velmora::test
