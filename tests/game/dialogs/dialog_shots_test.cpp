// Every result dialog drawn by the offscreen renderer over the table's background, saved as
// a picture. DDZ_DIALOG_SHOTS names a folder to keep the pictures in for a person to look at.

#include <functional>

#include "DialogFactory/CardTypeSel.h"
#include "DialogFactory/DetialDialog.h"
#include "DialogFactory/EndTipDialog.h"
#include "DialogFactory/EndingOver.h"
#include "DialogFactory/EndingPackDialog.h"
#include "DialogFactory/GameOverDialog.h"
#include "DialogFactory/LuckFlipDialog.h"
#include "DialogFactory/PlayOrderDialog.h"
#include "dialog_fixture.h"
#include "engine/sprite/sprite.h"


using DialogShots = DialogShotsFixture;

// A picture passes on its file size alone, so overlapping or misplaced parts do not fail the test.
// Callbacks are null because no button that would report back is pressed.
TEST_F(DialogShots, EachDialogDrawsReadably) {
    shoot(
        "gameover_won", [] { GameOverDialog::Show(wonHand(), nullptr); }, 1.5);
    shoot(
        "gameover_lost", [] { GameOverDialog::Show(lostHand(), nullptr); }, 1.5);
    shoot("detail", [] { DetialDialog::Show(lostHand(), nullptr); });
    shoot("luckflip", [] { LuckFlipDialog::Show(lostHand(), nullptr); });
    shoot(
        "luckflip_turned",
        [this] {
            LuckFlipDialog::Show(lostHand(), nullptr);
            // The card is tapped only after the dialog has had time to open; the 1.5 seconds of
            // settling then cover the turn.
            advance(0.5);
            tapNode("luckfliplayer/luckflipbg/turn_sprte_name3");
        },
        1.5);
    shoot("endingover_passed", [] { EndingOver::Show(1, 4010, nullptr, nullptr); });
    shoot("endingover_failed", [] { EndingOver::Show(0, 4050, nullptr, nullptr); });
    shoot("endtip", [] { EndTipDialog::Show(nullptr); });
    shoot("playorder", [] { PlayOrderDialog::Show(3, nullptr); });
    shoot("endingpack", [] { EndingPackDialog::Show(nullptr, nullptr); });
    shoot("cardtypesel", [] {
        const int types[] = {8, 7};
        // Both rows start with the same six cards and then differ: two pairs complete the first,
        // three cards sharing a 7 and one left over complete the second. Ten cards are listed in
        // each, matching counts, and further slots up to kMaxHandCards are zero-filled.
        const CCard cards[2][kMaxHandCards] = {
            {{0, 5}, {1, 5}, {2, 5}, {5, 6}, {3, 6}, {0, 6}, {0, 9}, {1, 9}, {2, 11}, {3, 11}},
            {{0, 5}, {1, 5}, {2, 5}, {5, 6}, {3, 6}, {0, 6}, {5, 7}, {0, 7}, {1, 7}, {2, 11}}};
        const int counts[] = {10, 10};
        CardTypeSel::Show(2, types, cards, counts, nullptr);
    });
}
