#pragma once

#include <functional>
#include <string>

#include "platform/engine/element.h"
#include "platform/engine/math.h"
#include "platform/engine/ui.h"

class PopUp;

// Small builders for the scenes' element trees: an element with a picture, a label or a
// button, placed in the parent's coordinates.
namespace scenes::ui {

inline constexpr engine::Color kWhite{1, 1, 1, 1};
inline constexpr engine::Color kGold{1.0f, 0.84f, 0.25f, 1};
inline constexpr engine::Color kDark{0.08f, 0.08f, 0.12f, 1};
inline constexpr engine::Color kRed{0.95f, 0.25f, 0.2f, 1};

engine::Element& Node(engine::Element& parent, const std::string& name, engine::Vector3 pos,
                      engine::Vector2 size);
engine::Image& Picture(engine::Element& parent, const std::string& name, const std::string& picture,
                       engine::Vector3 pos, engine::Vector2 size);
engine::Text& Label(engine::Element& parent, const std::string& name, const std::string& text,
                    engine::Vector3 pos, engine::Vector2 size, float fontSize,
                    engine::Color color = kWhite,
                    engine::Text::Align align = engine::Text::Align::Center);
// A pressable picture with an optional centred "Text" label.
engine::Button& PressButton(engine::Element& parent, const std::string& name,
                            const std::string& picture, engine::Vector3 pos, engine::Vector2 size,
                            const std::string& label, std::function<void()> action,
                            float fontSize = 44);
// Every pop-up panel is built the same way: the root covers the canvas with a dim (on any
// screen: its anchor grows it with the canvas), and the
// body "Image" (the part that grows in and out) carries the picture and an optional title.
// Both take touches from the moment the panel shows: nothing it covers can be pressed
// through it.
// Builds the panel on `root` and returns its body; an empty picture leaves the body bare.
engine::Element& Panel(engine::Element& root, engine::Vector2 bodySize,
                       const std::string& bodyPicture = "panel", engine::Vector3 bodyPosition = {});
// A panel's bold title along the top of `panel`.
engine::Text& PanelTitle(engine::Element& panel, const std::string& text,
                         engine::Color color = kGold);
// A panel that lies hidden in the scene until it is opened, with the common pop-up behaviour
// and a title.
struct HiddenPanel {
    engine::Element& root;
    engine::Element& body;
    PopUp& popup;
};
HiddenPanel ScenePanel(engine::Element& canvas, const std::string& name, engine::Vector2 bodySize,
                       const std::string& title);

}  // namespace scenes::ui
