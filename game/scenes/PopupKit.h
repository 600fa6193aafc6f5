// The building blocks of the popup templates (panel, ribbon, labels, buttons, the pop animator),
// shared by the template builders of the game scene's popups.
#pragma once

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class PopupClose;
class QVAutoLoader;

namespace popupkit {

extern const engine::Color kBrown;
extern const engine::Color kBrownSoft;
extern const engine::Color kRibbonRim;  // the ribbon captions' dark red rim
extern const engine::Color kGreenRim;   // the rim of green buttons' captions

// Names the template's root and stretches it over the screen.
void Root(engine::GameObject& root, const std::string& name);
engine::GameObject* Node(const std::string& name, engine::Transform* parent, engine::Vec2 size, engine::Vec2 at = {0, 0});
engine::Image* Img(const std::string& name, engine::Transform* parent, const std::string& art, engine::Vec2 size,
                   engine::Vec2 at = {0, 0}, engine::Color color = engine::Color::White());
engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text, engine::Vec2 size,
                    engine::Vec2 at, int fontSize, engine::Color color = kBrown, bool bold = true);
// White lettering with a rim, for ribbons and buttons.
engine::Text* RimmedLabel(const std::string& name, engine::Transform* parent, const std::string& text, engine::Vec2 size,
                          engine::Vec2 at, int fontSize, engine::Color rim = kBrown);
// A button that squashes a little when pressed.
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, const std::string& art, engine::Vec2 size,
                           engine::Vec2 at);
engine::Button* WideButton(const std::string& name, engine::Transform* parent, const std::string& art, engine::Vec2 size,
                           engine::Vec2 at, const std::string& caption, engine::Color rim);
// The template's effect on a tap.
void BindSound(engine::Button* button, PopupClose* popup, const std::string& clip);
// The button the back key presses for this popup (none: the key does nothing here).
void SetCloseButton(engine::GameObject& root, engine::Button* button);
// A full-screen dim that takes every touch under the popup.
engine::Image* Blocker(engine::GameObject& root);
// The cream panel with its shadow, as the root's child "Panel".
engine::GameObject* Panel(engine::GameObject& root, engine::Vec2 size, engine::Vec2 at);
// The red ribbon across the top edge of a panel of height h.
engine::Image* Ribbon(engine::Transform* panel, float h, float width = 520);
// The opening pop and the "PopUp R" close of the root's "Panel" at `panelAt`, with its dim.
void PopAnimator(engine::GameObject& root, engine::Vec2 panelAt);
// A disabled holder under `parent` that builds the template registered as `templ`.
QVAutoLoader* Holder(const std::string& name, engine::Transform* parent, const char* templ);

// The persistent binding of a template button to a handler of its popup.
template <class P>
void Bind(engine::Button* button, P* popup, void (P::*handler)()) {
    engine::Ref<P> ref(popup);
    button->onClick.AddPersistentListener([ref, handler] {
        if (P* p = ref.get()) (p->*handler)();
    });
}

}  // namespace popupkit
