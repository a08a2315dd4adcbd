#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/GameMode.h"
#include "common/scene_names.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"

namespace scenes {

// The card template: the card element with its image, animator ("Flip"), button and the
// "Lock" and "WildCard" children.
engine::Template CardTemplate();
// The 52 faces, then the joker.
std::vector<engine::Picture> CardFaces();
// The card back of a variant.
engine::Picture CardBack(quorl::VideoPoker::GameMode mode);

// QA notation of a face: rank 2..10, J, Q, K, A followed by a suit h, d, c, s, or JK for the
// joker ("10h" is card_10_of_hearts). Nothing for anything else.
std::optional<engine::Picture> FaceForToken(std::string_view token);

// QA: the next cards the dealer deals, in dealing order, from tokens. The scene's dealer
// takes them, or the next one created when no table is loaded. Returns an error text (and
// stacks nothing) when a token names no face.
std::string StackNextCards(const std::vector<std::string>& tokens);
// QA: the next cards hand H of multi-hand play draws (0 the main hand), in the order of the
// places it replaces. The same tokens and error text.
std::string StackNextDraw(int hand, const std::vector<std::string>& tokens);

// A bare card table for QA: the process-wide objects, a CoroutineUtility, the table
// component, the dealer with its evaluator, five places and an "overlay" child, and a
// "DealButton" that deals and draws as the table's Deal/Draw button does. Registered as
// kCardsTestScene.
void BuildCardsTestScene(engine::World& world);

}  // namespace scenes
