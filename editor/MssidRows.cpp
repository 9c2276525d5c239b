/*
 * Moves list rows off key slots 2 and 3 so that WPA or PSK can use them, editing the rows in
 * place. The user sees one message however many rows changed, and the caller learns whether any
 * did.
 */
#include "MssidRows.h"

#include <string>

#include "ComCtrls.h"
#include "Dialogs.h"
#include "MssidProfile.h"
#include "PageControls.h"

using pages::OneOf;
using pages::SetSubItemText;
using pages::SubItemText;

bool FreeWpaKeySlots(TListItems* rows) {
    bool changed = false;
    for (int i = 0; i < rows->Count(); ++i) {
        TListItem* row = rows->Item(i);
        if (!OneOf(SubItemText(row, MssidColKeyIndex), {"2", "3"})) continue;
        SetSubItemText(row, MssidColKeyIndex, "0");
        SetSubItemText(row, MssidColEncryption, "None");
        // Rows other than the primary one also keep a full parameter line, which must be rewritten
        // to agree with the cleared columns.
        if (row->Caption() != MssidPrimaryCaption) {
            SetSubItemText(row, MssidColValue, MssidParaWithoutSecurity(SubItemText(row, MssidColValue)));
        }
        changed = true;
    }
    if (changed) {
        ShowMessage(
            "WPA or PSK will use key slot 2 and 3.Other Multiple SSID which uses WEP key 2 and 3 will be "
            "set to no security");
    }
    return changed;
}
