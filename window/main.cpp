// lampstep: the daily scripture calendar. It reads no arguments; packages are taken from the
// working directory, settings from the profile folder.
#include <filesystem>

#include "engine/ReadingState.h"
#include "platform/system/Folders.h"
#include "platform/system/SystemClock.h"
#include "window/OwlMain.h"

int main(int argc, char** argv) {
    lampstep::SystemClock clock;
    lampstep::ReadingState state;
    state.clock = &clock;
    state.profileDir = lampstep::ProfileFolder();
    std::error_code error;
    state.packageDir = std::filesystem::current_path(error);
    return lampstep::OwlMain(argc, argv, state);
}
