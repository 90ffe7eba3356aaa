// What a POSIX folder's file system is known to do with the refusing rename
// (renameat2 with RENAME_NOREPLACE), learned from its answers. Every rename of
// the folder asks it and tells it what happened.
#pragma once

#include <cerrno>

namespace velmora::engine::platform {

class RenameFlag {
public:
    // Before any rename: the kernel's own file systems are expected to take
    // the flag; FUSE drivers and network clients to refuse it, though it is
    // still tried once.
    static constexpr RenameFlag expected(bool likely) {
        return RenameFlag(likely ? State::Expected : State::Unlikely);
    }

    // Whether a rename tries the flag: until it has been refused once.
    constexpr bool worthTrying() const { return state_ != State::Refused; }

    // Whether each rename is one refusing call, as far as is known: expected
    // or seen. Otherwise a rename takes two or three calls, and a kill in
    // between leaves a file under two names, or a placeholder.
    constexpr bool refusesAtomically() const {
        return state_ == State::Expected || state_ == State::Taken;
    }

    // Whether the flag has worked here. File systems that take it number a
    // file once whatever its spelling; FUSE drivers may number each spelling.
    constexpr bool seenTaken() const { return state_ == State::Taken; }

    // A rename with the flag succeeded.
    constexpr void succeeded() { state_ = State::Taken; }

    // A rename with the flag failed with `error` (not EEXIST, which the
    // kernel answers before the file system sees the flag). True where that
    // shows the flag is not taken here: renames go without it from then on.
    // False for a failure of the rename itself, and always once the flag
    // has worked.
    constexpr bool refusedBy(int error) {
        const bool notTaken =
            error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
        if (state_ == State::Taken || !notTaken)
            return false;
        state_ = State::Refused;
        return true;
    }

private:
    enum class State {
        Expected, // not tried yet; expected to work
        Unlikely, // not tried yet; expected to be refused
        Taken,
        Refused,
    };
    constexpr explicit RenameFlag(State state) : state_(state) {}

    State state_;
};

} // namespace velmora::engine::platform
