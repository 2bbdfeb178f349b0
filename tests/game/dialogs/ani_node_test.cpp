/*
 * Checks how AniNode builds an armature, places it in the scene and removes it again, using one
 * table of cases for a lasting animation, a self-removing one and an unknown name. The end of the
 * test covers a null parent and the results of loading.
 */
#include "AniNode.h"
#include "dialog_fixture.h"

namespace {

class AniNodeTest : public DialogFixture {};

}  // namespace

TEST_F(AniNodeTest, BuildsPlacesAndPlaysAndEffectsGoAfterThreeSeconds) {
    struct Case {
        const char* name;
        const char* animation;
        bool autoRemove;
        bool plays;
    };
    const Case cases[] = {{"fla_shengli", "nainai", false, true},
                          {"fla_jinbi", "play", true, true},
                          {"fla_none", "play", true, false}};  // unknown: an empty node
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Armature* a = AniNode::buildAndPlayAni(c.name, 7, eng::Vec2(100, 200), c.animation,
                                                    scene(), c.autoRemove, 0.5f);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->getLocalZOrder(), 7);
        EXPECT_FLOAT_EQ(a->getPositionX(), 100);
        EXPECT_FLOAT_EQ(a->getScale(), 0.5f);
        // The unknown name must still give a node with the right position and scale, but one that
        // is not playing the requested animation.
        EXPECT_EQ(a->currentAnimation() == c.animation, c.plays);
        eng::NodeRef<eng::Armature> ref = a->ref<eng::Armature>();
        // The two steps fall on either side of three seconds, at 2.9 and 3.1. The reference turns
        // empty once the node is gone, so it can be tested without touching a dead pointer.
        advance(2.9);
        EXPECT_TRUE(ref);
        advance(0.2);
        EXPECT_EQ(!ref, c.autoRemove);
        if (ref) scene()->removeChild(ref.get());
        frames(1);
    }
    EXPECT_EQ(AniNode::buildAndPlayAni("fla_jinbi", 0, eng::Vec2(), "play", nullptr, true, 1),
              nullptr);
    EXPECT_EQ(AniNode::loadOneAni("fla_jinbi"), 0);
    EXPECT_EQ(AniNode::loadOneAni("fla_jinbi"), 0) << "loading again is harmless";
    EXPECT_EQ(AniNode::loadOneAni("fla_none"), -1);
}
