/*
 * Assembles the game's scene in one pass: the in-game screen first, then a full-window parent
 * holding the menus, dialogs and effects, and over both an overlay for the share toast. The order
 * of the calls is the drawing order, since a later sibling covers an earlier one, so moving a line
 * changes what lies on top. The controller is created before the screens and receives a pointer to
 * each as it is built; some builders also take pointers made further up. The caller gets the
 * in-game objects, the controller, the session and the bonus-word box back in one struct.
 */
#include "game/scene/GameScene.h"

#include "game/controller/LevelSession.h"
#include "game/ui/BonusWordsUI.h"
#include "game/ui/CoinFlyAnimator.h"
#include "game/ui/CollectedWordsUI.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/SlotMachineScreen.h"
#include "game/ui/UIController.h"

namespace Quenlit::Glyphwell::Scene {

GameSceneObjects GameScene::Build(engine::Engine& engine, std::int32_t startAtLevel, const GameLook& look) {
    GameSceneObjects out;
    engine::Scene& s = engine.scene();
    // The share toast is made first, so the in-game screen's toast stays the game's toast line, and
    // drawn last, over every screen.
    engine::GameObject* overlay = s.createObject("Overlay");
    // The overlay fills the window, so the toast's centres are measured against the same area as
    // the screens.
    overlay->transform().stretch();
    UI::MessageText* shareToast = SocialScene::BuildShareToast(engine, overlay, look.social);
    out.inGame = InGameScene::Build(engine, look.inGame);
    InGameSceneObjects& game = out.inGame;
    // The in-game screen is built switched off, and nothing further down turns it on; showing it
    // is left to the code that opens a level.
    game.root->setActive(false);
    out.session = game.root->addComponent<LevelSession>(game);
    out.bonusWord = BonusWordsScene::BuildBox(engine, game, look.bonusWords);

    engine::GameObject* screens = s.createObject("Screens");
    screens->transform().stretch();
    auto* controller = screens->addComponent<UIController>();
    controller->startAtLevel = startAtLevel;
    controller->m_InGameScreen = game.hud;
    controller->m_FreeCoinsButton = &game.freeChipsButton->gameObject();
    controller->m_Compliment = game.complimentUI;
    controller->m_MainMenu = MenuScenes::BuildMainMenu(engine, screens, look.menu);
    controller->m_LevelSelectUI = LevelSelectScene::Build(engine, screens, look.levelSelect);
    controller->m_SplashScreen = MenuScenes::BuildSplash(engine, screens, look.menu);
    controller->m_InGameOptions = DialogScenes::BuildInGameOptions(engine, screens, look.dialogs);
    controller->m_SettingsScreen = DialogScenes::BuildSettings(engine, screens, look.dialogs);
    controller->m_RatingDialog = DialogScenes::BuildRating(engine, screens, look.dialogs);
    controller->m_OtherGamesScreen = DialogScenes::BuildOtherGames(engine, screens, look.dialogs);
    controller->m_DailyCalendar = DailyCalendarScene::Build(engine, screens, look.dailyCalendar);
    controller->m_SlotMachineScreen = SlotMachineScene::Build(engine, screens, look.slotMachine).screen;
    controller->m_BonusDialog = BonusDialogScene::Build(engine, screens, look.bonusDialog);
    controller->m_LevelClear = PresentationScene::BuildLevelClear(engine, screens, look.presentation);
    controller->m_TransitionEffect = PresentationScene::BuildTransition(engine, screens, look.presentation);
    // This builder takes no parent, so the next line hangs the finished screen under Screens. Its
    // depth among the siblings comes from where that line stands.
    controller->m_BonusWords = BonusWordsScene::BuildPrizeScreen(engine, look.bonusWords);
    controller->m_BonusWords->gameObject().setParent(screens, false);
    controller->m_CollectedWords = BonusWordsScene::BuildWordsDialog(engine, look.bonusWords);
    controller->m_CollectedWords->gameObject().setParent(screens, false);
    // Above the found-words dialog, whose words it explains too.
    controller->m_WordCard = WordCardScene::Build(engine, screens, look.wordCard, game,
                                                  controller->m_CollectedWords, controller->m_LevelClear);
    UI::CoinFlyAnimator* flights = PresentationScene::BuildCoinFly(engine, screens, look.presentation);
    flights->m_BalanceTransform = game.coins != nullptr ? &game.coins->transform() : nullptr;
    // Over the coins' flights: the first start's tutorial opens as the spin's coins fly to the balance,
    // which its page covers (the screens that pay coins stay under them).
    controller->m_TutorialScreen = DialogScenes::BuildTutorial(engine, screens, look.dialogs);
    controller->m_FriendsScreen = SocialScene::BuildFriendsScreen(engine, screens, look.social);
    controller->m_InviteScreen = SocialScene::BuildInviteScreen(engine, screens, look.social);
    controller->m_FacebookCodeDialog = SignInScene::BuildFacebookCodeDialog(engine, screens, look.signIn);
    controller->m_BrowserSignInDialog = SignInScene::BuildBrowserSignInDialog(engine, screens, look.signIn);
    // Built last of the children of Screens, so a message covers whichever other screen is open.
    controller->m_MessageDialog = DialogScenes::BuildMessageDialog(engine, screens, look.dialogs);
    controller->m_ShareToast = shareToast;
    controller->m_ShareToastCentre = look.social.toastCentre;
    controller->m_ShareToastLevelCentre = look.social.toastLevelCentre;
    // Moves the overlay from first to last of its siblings. A root object created after this line
    // would be drawn over the toast.
    overlay->setAsLastSibling();
    out.controller = controller;
    return out;
}

}  // namespace Quenlit::Glyphwell::Scene
