// A state folder of the test's own: records of passes go there, never into
// the user's.
#pragma once

#include "tests/engine/temp_folder.h"

#include <cstdlib>
#include <string>

namespace velmora::test {

class OwnStateFolder {
public:
    OwnStateFolder() : previous_(std::getenv("XDG_STATE_HOME")) {
        if (previous_ != nullptr)
            saved_ = previous_;
        setenv("XDG_STATE_HOME", home_.path().c_str(), 1);
    }
    ~OwnStateFolder() {
        if (previous_ != nullptr)
            setenv("XDG_STATE_HOME", saved_.c_str(), 1);
        else
            unsetenv("XDG_STATE_HOME");
    }
    OwnStateFolder(const OwnStateFolder&) = delete;
    OwnStateFolder& operator=(const OwnStateFolder&) = delete;

    // Where the records are.
    std::string records() const { return home_ / "velmora"; }
    const TempFolder& home() const { return home_; }

private:
    TempFolder home_;
    const char* previous_;
    std::string saved_;
};

} // namespace velmora::test
