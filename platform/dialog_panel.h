// A dialog as a window shows it: a caption, a client size and a table of
// controls placed in client pixels. The engine fills it; a backend draws it and
// reports what the player did with a control as an event (DialogPress,
// DialogSet), by the control's index in the table. Texts are UTF-8.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace q {

enum class PanelKind : uint8_t {
    Static,        // a line of text (centred when `centred`)
    Group,         // a framed group box with its title
    Button,        // push button
    Radio,         // value 1 when selected
    Slider,        // trackbar: value in min..max, `page` for Page Up/Down
    Edit,          // number edit: value shown as `text_value`
    Combo,         // drop-down list: value is the index into the panel's `choices`
    Tab,           // one tab of the tab strip: value 1 when selected
    Picture,       // a picture slot (the version page's pictures)
    PictureButton, // a push button that shows a picture
};

struct PanelControl {
    int16_t id = 0;         // the resource identifier
    PanelKind kind = PanelKind::Static;
    std::string text;       // label; also the name the events use
    int32_t value = 0;
    int32_t min = 0, max = 0, page = 0;
    std::string text_value; // Edit: the text in the field
    int16_t x = 0, y = 0, w = 0, h = 0;
    int8_t tab_page = -1;   // -1 on every page, else the page of the tab strip
    bool enabled = true;
    bool visible = true;
    bool is_default = false;  // drawn as the default button
    bool centred = false;
    bool bold = false;
};

constexpr int kPanelControls = 128;

struct DialogPanel {
    std::string name;     // resource name: END, RESTART, DISCERROR, OPTION, FULLSCREENMENU
    std::string caption;
    int width = 0, height = 0;  // client area
    bool modal = false;
    bool centre_on_desktop = false;
    std::array<PanelControl, kPanelControls> controls;
    int count = 0;
    int focus = -1;                    // index of the focused control
    std::vector<std::string> choices;  // the combo box's list
    uint32_t revision = 0;             // grows with every change, so that views can skip copies
};

}  // namespace q
