// Bringing files back from the temporary names a killed pass left: to the new
// name each carries, to its old name, or else to a visible name set aside.
#pragma once

#include "engine/internal/fence.h"
#include "engine/platform/file_system.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::engine {

// Told of a file set aside under a visible name: its old name, the name it
// has now, and why.
using SetAsideReport =
    std::function<void(std::string_view oldName, std::string_view now, std::string_view reason)>;

// Whether a listed entry is a file under a temporary name.
bool isLeftover(const platform::RawEntry& entry);

// Gives the file under `temporary` a visible name made from its old name
// (see setAsideName), never replacing an entry; reports it. False if the
// folder took no such name.
bool setAside(platform::Folder& folder, const std::string& temporary, const std::string& oldName,
              const SetAsideReport& report);

// Finishes or undoes the renames that a killed pass left halfway: every file
// under one of these temporary names gets the new name it carries, or, where
// a kill between two calls left it there, keeps that name alone; or else its
// old one; or else a visible name set aside. Returns how many files came back
// under a name that the count sees.
std::size_t recoverLeftovers(platform::Folder& folder, const std::vector<std::string>& leftovers,
                             const SetAsideReport& report = {});

} // namespace velmora::engine
