#include "game/ui/SlotMachineScroller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "anvil/common/utilities/ObjectPooler.h"
#include "engine/Engine.h"
#include "engine/ui/LayoutGroup.h"

namespace Quenlit::Glyphwell::UI {

namespace {

using SlotItemPool = Utilities::ObjectPooler<SlotItem, std::int32_t>;

}  // namespace

void SlotMachineScroller::start() {
    _create();
    // A reel set running in the frame it was made (before this first start) keeps running.
    if (!m_bIsRunning) reset();
}

void SlotMachineScroller::_create() {
    if (m_bCreated || contentPanel == nullptr || contentPanelUpper == nullptr || parentPanel == nullptr)
        return;
    m_bCreated = true;
    // The strips turn about their centres. Done before their starting places are taken, so that a
    // reset puts them back exactly where the scene placed them, whatever pivot the scene gave them.
    contentPanel->transform().setPivotKeepingPosition({0.5f, 0.5f});
    contentPanelUpper->transform().setPivotKeepingPosition({0.5f, 0.5f});
    m_v3LoacalPos = contentPanel->transform().localPosition3();
    m_v3LoacalUpperPos = contentPanelUpper->transform().localPosition3();
    m_fYStartPos = contentPanel->transform().anchoredPosition().y;
    m_rtParent = &parentPanel->transform();
    currentContentPanel = contentPanel;
    if (m_SlotItem != nullptr && !m_bSlotItemPoolCreated) {
        // The template stays out of the strips, hidden, so it is never taken for a digit.
        engine::GameObject& templ = m_SlotItem->gameObject();
        templ.setParent(&gameObject());
        templ.setActive(false);
        SlotItemPool::SetBaseObject(gameObject().instanceId(), m_SlotItem);
        m_bSlotItemPoolCreated = true;
    }
}

void SlotMachineScroller::reset() {
    _create();
    if (!m_bCreated) return;
    contentPanel->transform().setLocalPosition(m_v3LoacalPos);
    contentPanelUpper->transform().setLocalPosition(m_v3LoacalUpperPos);
    m_currentScrollSpeed = 0;
    m_ScrollSpeed = m_fInitialScrollSpeed;
    t = 0;
    m_bStop = false;
    SnapMode = false;
    m_SnapTarget = nullptr;
    m_SnapTargetContentPanel = nullptr;
    m_bIsRunning = false;
    m_iSpeedDecrementerMultiplier = 1;
    currentContentPanel = contentPanel;
}

void SlotMachineScroller::PrepareSlots() {
    if (m_bPreparingSlots) return;
    _create();
    if (!m_bCreated) return;
    m_bPreparingSlots = true;
    if (!m_bSlotsPrepared && m_bSlotItemPoolCreated) {
        const std::int32_t key = gameObject().instanceId();
        for (std::int32_t d = 0; d < DIGITS; ++d) {
            for (engine::GameObject* strip : {contentPanel, contentPanelUpper}) {
                SlotItem* item = SlotItemPool::RetrieveFromPool(key);
                item->gameObject().setParent(strip);
                if (item->Label() != nullptr) item->Label()->setText(std::to_string(d));
                item->ID(d);
                item->gameObject().setActive(true);
                m_slotItemList.push_back(item);
            }
        }
        m_bSlotsPrepared = true;
    }
    // The digits run the other way after every preparation, so the reel never looks the same twice
    // in a row.
    _reverseStrip(contentPanel);
    _reverseStrip(contentPanelUpper);
    reset();
    m_bPreparingSlots = false;
}

void SlotMachineScroller::_reverseStrip(engine::GameObject* strip) {
    std::vector<engine::GameObject*> labels;
    for (engine::GameObject* child : strip->children())
        if (child->getComponent<SlotItem>() != nullptr) labels.push_back(child);
    for (engine::GameObject* label : labels) label->setAsFirstSibling();
    _layOut(strip);
}

void SlotMachineScroller::_layOut(engine::GameObject* strip) {
    // The positions are needed now (targets are measured before the next drawn frame).
    if (auto* layout = strip->getComponent<engine::ui::LayoutGroup>()) layout->applyLayout();
}

void SlotMachineScroller::setTargetSlotID(std::int32_t a_ID) {
    const std::string digit = std::to_string(a_ID);
    auto textOf = [](engine::GameObject* o) -> const std::string* {
        auto* item = o->getComponent<SlotItem>();
        return item != nullptr && item->Label() != nullptr ? &item->Label()->text() : nullptr;
    };
    engine::GameObject* lower = nullptr;
    engine::GameObject* upper = nullptr;
    if (contentPanel != nullptr)
        for (engine::GameObject* child : contentPanel->children())
            if (const std::string* text = textOf(child); text != nullptr && *text == digit) {
                lower = child;
                break;
            }
    if (contentPanelUpper != nullptr)
        for (engine::GameObject* child : contentPanelUpper->children())
            if (const std::string* text = textOf(child); text != nullptr && *text == digit) upper = child;
    if (lower != nullptr) m_Target = lower;
    if (upper != nullptr) m_TargetUpper = upper;
}

float SlotMachineScroller::DistanceToWindow(const engine::GameObject& object) const {
    if (m_rtParent == nullptr) return 0;
    return m_rtParent->inverseTransformPoint(object.transform().position()).y;
}

float SlotMachineScroller::WindowHeight() const {
    return m_rtParent != nullptr ? m_rtParent->rect().height : 0;
}

void SlotMachineScroller::_moveStrips(float down) {
    for (engine::GameObject* strip : {contentPanel, contentPanelUpper}) {
        engine::RectTransform& rt = strip->transform();
        const engine::Vector2 p = rt.anchoredPosition();
        rt.setAnchoredPosition({p.x, p.y - down});
    }
}

void SlotMachineScroller::fixedUpdate() {
    if (!m_bIsRunning || !m_bCreated) return;
    _step(static_cast<float>(engine().time().fixedDeltaTime()));
}

void SlotMachineScroller::_step(float delta) {
    const float windowHeight = WindowHeight();

    // 1. Wrap: the strip that has left the window below goes on top of the other one.
    engine::RectTransform& current = currentContentPanel->transform();
    if (m_fYStartPos - current.anchoredPosition().y >= windowHeight) {
        engine::GameObject* other = currentContentPanel == contentPanel ? contentPanelUpper : contentPanel;
        const engine::Vector2 at = current.localPosition();
        current.setLocalPosition(
            engine::Vector2{at.x, other->transform().localPosition().y + current.rect().height});
        currentContentPanel = other;
        return;
    }

    // 2. Stopping.
    if (m_bStop && m_Target != nullptr && m_TargetUpper != nullptr) {
        if (!SnapMode) {
            const float lower = DistanceToWindow(*m_Target);
            const float upper = DistanceToWindow(*m_TargetUpper);
            if (m_currentScrollSpeed <= SNAP_SPEED &&
                (std::fabs(lower) <= windowHeight || std::fabs(upper) <= windowHeight)) {
                // Lock onto the copy that is coming towards the window; one that has already
                // reached it or passed it is moving away.
                const bool lowerNearer = std::fabs(lower) <= std::fabs(upper);
                engine::GameObject* nearer = lowerNearer ? m_Target : m_TargetUpper;
                engine::GameObject* farther = lowerNearer ? m_TargetUpper : m_Target;
                const float nearerDistance = lowerNearer ? lower : upper;
                m_SnapTarget = nearerDistance <= 0 ? farther : nearer;
                m_SnapTargetContentPanel = m_SnapTarget->parent();
                SnapMode = true;
                return;
            }
            m_ScrollSpeed -= m_iSpeedDecrementerMultiplier * delta;
            m_iSpeedDecrementerMultiplier += 0.5f;
            m_ScrollSpeed = std::max(m_ScrollSpeed, MIN_SPEED);
        } else {
            const float distance = DistanceToWindow(*m_SnapTarget);
            if (std::fabs(distance) <= SNAP_DISTANCE) {
                m_bIsRunning = false;
                _moveStrips(distance);
            }
            m_ScrollSpeed = std::max(MIN_SPEED, m_ScrollSpeed - m_currentScrollSpeed * delta);
            if (!m_bIsRunning) return;
        }
    }

    // 3. Move: ease the speed towards its target (fully after the first second) and scroll down.
    t += delta;
    m_currentScrollSpeed += (m_ScrollSpeed - m_currentScrollSpeed) * std::min(t, 1.0f);
    _moveStrips(m_currentScrollSpeed);
}

}  // namespace Quenlit::Glyphwell::UI
