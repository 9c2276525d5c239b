/*
 * Parses the text before comparing it with the bounds, so a refusal shows one message box, the
 * parse failure first, and an accepted number shows none.
 */
#include "IntCheck.h"

#include "ConfigText.h"
#include "Dialogs.h"
#include "SysUtils.h"

bool IntCheck(int min, int max, const std::string& text) {
    int value = 0;
    if (!DecimalToInt(text, value)) {
        MessageBox(nullptr, "'" + text + "' is not a valid integer value", "Error", MB_OK);
        return false;
    }
    if (value >= min && value <= max) return true;
    MessageBox(nullptr, "Error: Available value is " + IntToStr(min) + "~" + IntToStr(max), "Warning", MB_OK);
    return false;
}
