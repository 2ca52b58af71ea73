/*
 * Fills the dialog with pooled rows and shows it with the list scrolled to the top. Every method
 * that touches the pool calls init first, so rows can be added before awake has run.
 */
#include "game/ui/CollectedWordsUI.h"

#include <cstdint>

#include "anvil/common/utilities/ObjectPooler.h"
#include "game/ui/BackButtonHandler.h"
#include "game/ui/BonusWordItemUI.h"

namespace Quenlit::Glyphwell::UI {

namespace {
// Pools are keyed by the dialog that owns them.
using Pool = Utilities::ObjectPooler<BonusWordItemUI, std::uintptr_t>;
}  // namespace

void CollectedWordsUI::awake() {
    init();
}

void CollectedWordsUI::init() {
    // While the template is missing isInited stays false, so the next call tries again.
    if (isInited || m_BonusWordItemTemplate == nullptr) return;
    isInited = true;
    Pool::SetBaseObject(reinterpret_cast<std::uintptr_t>(this), m_BonusWordItemTemplate);
    m_BonusWordItemTemplate->gameObject().setActive(false);
}

void CollectedWordsUI::ClearBonusWordFoundEntries() {
    init();
    // The rows remain the pool's; the list only tracks which are in use, so it is emptied once all
    // are returned and hidden.
    for (BonusWordItemUI* item : m_BonusWordsFoundList) {
        Pool::ReturnToPool(reinterpret_cast<std::uintptr_t>(this), item);
        item->gameObject().setActive(false);
    }
    m_BonusWordsFoundList.clear();
}

BonusWordItemUI* CollectedWordsUI::AddBonusWordItem() {
    init();
    // No template means no pool to draw from, so callers must be ready for null.
    if (!isInited) return nullptr;
    BonusWordItemUI* item = Pool::RetrieveFromPool(reinterpret_cast<std::uintptr_t>(this));
    engine::GameObject& row = item->gameObject();
    row.setParent(m_BonusWordItemTemplate->gameObject().parent(), false);
    row.setSiblingIndex(0);  // the word added last shows at the top
    row.setActive(true);
    m_BonusWordsFoundList.push_back(item);
    return item;
}

void CollectedWordsUI::AllWordsFound(bool value) {
    if (m_AllWordsFoundImage != nullptr) m_AllWordsFoundImage->setActive(value);
}

bool CollectedWordsUI::AllWordsFound() const {
    // The image's own active flag is the only record of this state, so without an image the answer
    // is false even after AllWordsFound(true).
    return m_AllWordsFoundImage != nullptr && m_AllWordsFoundImage->activeSelf();
}

void CollectedWordsUI::Show() {
    BackButtonHandler::PushToBackButtonStack(this);
    if (m_List != nullptr) m_List->setVerticalNormalizedPosition(1);
    ShowDialog();
}

void CollectedWordsUI::Hide() {
    HideDialog();
}

}  // namespace Quenlit::Glyphwell::UI
