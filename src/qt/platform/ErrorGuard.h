// The top-level guard around every event handler: a run-time error abandons
// the handler and is shown in the error box, after which the program goes on
// with its windows as they were. No exception crosses Qt's event loop.
#pragma once

#include "qt/platform/Dialogs.h"
#include "runtime/RunTimeError.h"

#include <string>

namespace torquel {

// The error box's caption: the application's title from the running
// executable's file name.
std::string ErrorBoxCaption();

void ShowRunTimeError(Dialogs& dialogs, const RunTimeError& error);

template <class Handler> void RunGuarded(Dialogs& dialogs, Handler&& handler) {
    try {
        handler();
    } catch (const RunTimeError& error) {
        ShowRunTimeError(dialogs, error);
    }
}

} // namespace torquel
