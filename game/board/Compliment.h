// The streak of consecutive correct grid words. From the second word of a streak on, the banner
// shows "GOOD", "GREAT", "AMAZING", "AWESOME" and then "EXCELLENT" for every further one; a wrong
// word starts over. The streak lives for the run (it carries over to the next level). Main thread
// only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace Quenlit::Glyphwell::UI {

class ComplimentUI;

class Compliment : public engine::Component {
  public:
    // Seconds the banner stays fully shown before it hides.
    static constexpr float HOLD_SECONDS = 0.25f;

    std::vector<std::string> m_TextSequence{"GOOD", "GREAT", "AMAZING", "AWESOME", "EXCELLENT"};
    int m_iCorrectInputStrike = 0;
    ComplimentUI* complimentUI = nullptr;  // set with the scene

    // A correct grid word: "correct-word" plays; aCallback runs at once for the first word of a
    // streak, otherwise when its compliment has hidden.
    void CorrectInput(std::function<void()> aCallback);
    // A wrong word: the streak ends and "wrong-word" plays.
    void WorngInput();
    void Show(int a_iIndex, std::function<void()> aCallback);

    std::string_view typeName() const override { return "Compliment"; }
};

}  // namespace Quenlit::Glyphwell::UI
