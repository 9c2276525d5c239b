// The seam between the component layer (a model) and whatever shows it. An observer installed
// with SetRenderer learns about every property change of every control, about destroyed
// components and about forms being shown and hidden; without one, notifications cost a pointer
// test. The renderer also answers a few questions only a real window system can answer (text
// extents, the screen size); the model falls back to estimates without it.
#pragma once

#include <cstdint>
#include <string>

class TComponent;
class TControl;
class TForm;
class TFont;
class TPopupMenu;

// What changed. An index names the item, row, column, panel or page concerned where that makes
// sense (-1: the whole property).
enum class TProp : uint8_t {
    Parent,  // the control got another parent (or none)
    Bounds,  // Left, Top, Width, Height
    Visible,
    Enabled,
    Caption,  // caption or text of the control
    Hint,
    Color,
    Font,
    TabOrder,
    Focus,       // the control became its form's active control
    Items,       // items of a list, combo box, radio group, check list box, menu
    ItemIndex,   // selection of a list, combo box or radio group
    Checked,     // check state (also of list items and menu items)
    Appearance,  // any other appearance property (border, style, alignment, mask, read-only ...)
    Columns,     // list view columns (index: the column)
    Rows,        // list view rows: one added or removed (index: its row), or any change (-1)
    Row,         // one list view row (index: the row)
    Selection,   // list view row selection (index: the row); an edit's caret and selection
    Panels,      // status bar panels (index: the panel)
    Pages,       // pages of a page control
    ActivePage,
    TabVisible,
    Picture,   // picture, icon, glyph or image list contents
    Position,  // progress bar position or range
    Repaint,   // an explicit repaint request
};

class IRenderer {
public:
    virtual ~IRenderer() = default;
    // May also come for a control still being constructed (defaults set by its constructor);
    // a renderer builds widgets for controls once their form is shown.
    virtual void Changed(TComponent* component, TProp property, int index) = 0;
    // Called at the start of a component's destruction (the object is no longer complete).
    virtual void Destroyed(TComponent* component) = 0;
    virtual void FormShown(TForm* form, bool modal) = 0;
    virtual void FormHidden(TForm* form) = 0;
    // A popup menu was asked to show at a screen position.
    virtual void Popup(TPopupMenu* /*menu*/, int /*x*/, int /*y*/) {}
    // Text extents in the given font; a negative answer lets the model estimate.
    virtual int TextWidth(const TFont& /*font*/, const std::string& /*text*/) { return -1; }
    virtual int TextHeight(const TFont& /*font*/) { return -1; }
    // The desktop's work area; zero lets the model assume 1024 x 768.
    virtual void ScreenSize(int& width, int& height) {
        width = 0;
        height = 0;
    }
};

namespace vantrel::gui {
inline IRenderer* CurrentRenderer = nullptr;
}

// Installs the observer (nullptr removes it).
inline void SetRenderer(IRenderer* renderer) { vantrel::gui::CurrentRenderer = renderer; }
inline IRenderer* Renderer() { return vantrel::gui::CurrentRenderer; }

inline void NotifyChanged(TComponent* component, TProp property, int index = -1) {
    if (IRenderer* r = vantrel::gui::CurrentRenderer) r->Changed(component, property, index);
}

inline void NotifyDestroyed(TComponent* component) {
    if (IRenderer* r = vantrel::gui::CurrentRenderer) r->Destroyed(component);
}
