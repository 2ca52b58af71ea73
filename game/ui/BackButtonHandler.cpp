/*
 * Keeps one process-wide list of screen pointers that the static methods share, with the last
 * entry answering the back key. The list does not own its screens, so one that is destroyed has to
 * be taken out with Forget, which removes repeated entries too.
 */
#include "game/ui/BackButtonHandler.h"

#include <algorithm>

#include "anvil/common/core/ProcessState.h"
#include "game/controller/GameBehaviour.h"
#include "game/ui/UIBase.h"

namespace Quenlit::Glyphwell::UI {

namespace {
// Built on first use, so callers need no set-up; the reset is registered once, along with it.
std::vector<UIBase*>& widgetList() {
    static std::vector<UIBase*> m_WidgetList;
    static const bool resetRegistered = [] {
        Anvil::Common::Core::registerProcessReset([] { m_WidgetList.clear(); });
        return true;
    }();
    (void)resetRegistered;
    return m_WidgetList;
}
}  // namespace

void BackButtonHandler::PushToBackButtonStack(UIBase* a_UIWidget) {
    if (a_UIWidget != nullptr) widgetList().push_back(a_UIWidget);
}

void BackButtonHandler::PopFromBackButtonStack(UIBase* a_UIWidget) {
    auto& list = widgetList();
    const auto it = std::find(list.begin(), list.end(), a_UIWidget);
    if (it != list.end()) list.erase(it);
}

void BackButtonHandler::Forget(UIBase* a_UIWidget) {
    auto& list = widgetList();
    list.erase(std::remove(list.begin(), list.end(), a_UIWidget), list.end());
}

bool BackButtonHandler::ProcessBackKey() {
    auto& list = widgetList();
    if (list.empty()) return false;
    // Read before the call below, since the screen may hide itself there and so change the list.
    UIBase* top = list.back();
    if (GameBehaviour::HasInstance()) GameBehaviour::Instance()->PlaySound("close", false);
    top->OnBackButtonPressed();
    return true;
}

const std::vector<UIBase*>& BackButtonHandler::Stack() {
    return widgetList();
}

UIBase* BackButtonHandler::Top() {
    auto& list = widgetList();
    return list.empty() ? nullptr : list.back();
}

}  // namespace Quenlit::Glyphwell::UI
