#include "presentation/PopUp.h"

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "presentation/CoroutineUtility.h"
#include "presentation/Settings.h"
#include "presentation/SoundManager.h"

namespace presentation {

void OpenPopUp(engine::Element& panel, float maxScale) {
    engine::Element* body = panel.Find("Image");
    if (!body) {
        engine::LogWarning("Pop-up " + panel.Path() + " has no \"Image\" to open");
        return;
    }
    body->localScale = engine::Vector3::Uniform(0.1f);
    if (auto* cu = engine::FindObjectOfType<quorl::Utils::CoroutineUtility>())
        cu->PopUpOpenEffect(body, maxScale);
    else
        body->localScale = engine::Vector3::Uniform(maxScale);
}

void SetTouchable(engine::Element& panel, bool on) {
    if (auto* bg = panel.GetComponent<engine::Image>()) bg->raycastTarget = on;
}

void StartEnableTouch(engine::Element& panel) {
    if (auto* p = panel.GetComponent<PopUp>())
        p->StartEnableTouch();
    else if (auto* s = panel.GetComponent<Settings>())
        s->StartEnableTouch();
}

}  // namespace presentation

void PopUp::StartEnableTouch() {
    Invoke("EnableTouch", 1.0f, [this] { EnableTouch(); });
}

void PopUp::EnableTouch() {
    presentation::SetTouchable(element(), true);
}

void PopUp::ClosePopUp() {
    if (SoundManager::Instance) SoundManager::Instance->PlayClickSound();
    if (isDailyBonus || isVideoPopUP) {
        DisableObject();
        return;
    }
    if (auto* cu = engine::FindObjectOfType<quorl::Utils::CoroutineUtility>())
        cu->ClosePopUpEffect(element().Find("Image"), 0.25f);
    Invoke("DisableObject", 0.3f, [this] { DisableObject(); });
}

void PopUp::DisableObject() {
    element().SetActive(false);
}

void PopUp::QuitGame() {
    engine::App().Quit();
}
