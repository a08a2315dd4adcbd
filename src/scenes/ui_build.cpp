/*
 * Builds scene elements in layers, each helper resting on the one below: a bare node becomes a
 * picture or a text, a picture with a press component becomes a button, and a dimmed root with a
 * body becomes a panel. New elements are attached to their parent at once, and callers get
 * references, not ownership, to finish the setup.
 */
#include "scenes/ui_build.h"

#include "platform/engine/canvas.h"
#include "presentation/PopUp.h"

namespace scenes::ui {

engine::Element& Node(engine::Element& parent, const std::string& name, engine::Vector3 pos,
                      engine::Vector2 size) {
    engine::Element& e = parent.CreateChild(name);
    e.localPosition = pos;
    e.size = size;
    return e;
}

engine::Image& Picture(engine::Element& parent, const std::string& name, const std::string& picture,
                       engine::Vector3 pos, engine::Vector2 size) {
    auto& img = Node(parent, name, pos, size).AddComponent<engine::Image>();
    img.sprite = {picture};
    return img;
}

engine::Text& Label(engine::Element& parent, const std::string& name, const std::string& text,
                    engine::Vector3 pos, engine::Vector2 size, float fontSize, engine::Color color,
                    engine::Text::Align align) {
    auto& t = Node(parent, name, pos, size).AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    t.align = align;
    return t;
}

engine::Button& PressButton(engine::Element& parent, const std::string& name,
                            const std::string& picture, engine::Vector3 pos, engine::Vector2 size,
                            const std::string& label, std::function<void()> action,
                            float fontSize) {
    engine::Image& img = Picture(parent, name, picture, pos, size);
    img.raycastTarget = true;
    auto& button = img.element().AddComponent<engine::Button>();
    // An empty action is skipped, so a button can be built first and given its action later
    // through the returned reference.
    if (action) button.SetAction(std::move(action));
    if (!label.empty()) {
        auto& t = Label(img.element(), "Text", label, {}, size, fontSize);
        t.bold = true;
    }
    return button;
}

engine::Element& Panel(engine::Element& root, engine::Vector2 bodySize,
                       const std::string& bodyPicture, engine::Vector3 bodyPosition) {
    root.size = engine::kCanvasSize;
    root.SetAnchor(engine::Anchor::Cover);
    auto& dim = root.AddComponent<engine::Image>();
    dim.sprite = {"overlay_dim"};
    dim.raycastTarget = true;
    engine::Element& body = Node(root, "Image", bodyPosition, bodySize);
    // With no picture name the body gets no Image at all, and touches over it are left to the dim
    // on the root.
    if (!bodyPicture.empty()) {
        auto& picture = body.AddComponent<engine::Image>();
        picture.sprite = {bodyPicture};
        picture.raycastTarget = true;
    }
    return body;
}

engine::Text& PanelTitle(engine::Element& panel, const std::string& text, engine::Color color) {
    // Heights count from the panel's centre: a body 1000 high puts the title at 410, 90 below the
    // top edge. The size is read here, so it must be set before the call.
    engine::Text& t = Label(panel, "Title", text, {0, panel.size.y / 2 - 90},
                            {panel.size.x - 100, 90}, 64, color);
    t.bold = true;
    return t;
}

HiddenPanel ScenePanel(engine::Element& canvas, const std::string& name, engine::Vector2 bodySize,
                       const std::string& title) {
    engine::Element& root = Node(canvas, name, {}, engine::kCanvasSize);
    // Switched off before the pop-up component and the contents are added, so the panel is not in
    // view while it is built.
    root.SetActive(false);
    auto& popup = root.AddComponent<PopUp>();
    engine::Element& body = Panel(root, bodySize);
    PanelTitle(body, title);
    return {root, body, popup};
}

}  // namespace scenes::ui
