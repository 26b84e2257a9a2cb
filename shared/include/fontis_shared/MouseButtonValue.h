#pragma once
// The mouse sensor's button variables as the mouse plug-ins read them: MBUT,
// or MBUT<id> for the container the press selected, each holding "button
// pressed x y" with y counted from the top edge of the output window.

#include <string>

#include "kestra/api/types.h"

class IDataHandler;

namespace fontis {

struct MouseButtonValue {
    int button = 0;
    int pressed = 0;
    int x = 0;
    int y = 0;
};

// Reads "button pressed x y"; false (out untouched) unless the text begins
// with four integers.
bool readMouseButtonValue(const char* text, MouseButtonValue& out);

// "MBUT<container>" when the plug-in hears the mouse only while its container
// is the selected one, else "MBUT".
std::string mouseButtonVariable(bool clickToActivate, kestra_id container);

// Registers the handler on that variable below the pool root.
void listenToMouseButtons(IDataHandler& handler, bool clickToActivate, kestra_id container);

}  // namespace fontis
