/*
 * Adds an OK button, which closes the modal just as the close button does, and two result lines
 * that Initialize fills in.
 */
#include "ui/modals/game_complete_modal.h"

#include <string>

namespace UI::Modals {

void GameCompleteModal::Start() {
  DefaultModal::Start();
  _layout.okButton->onClick.AddListener([this] { HandleCloseButtonClick(); });
}

// Writes straight into the labels, so SetLayout must have supplied them; call it again for each
// showing, as a pooled modal keeps its old text.
void GameCompleteModal::Initialize(int32_t stars, int32_t maxStars, int32_t score) {
  _layout.starsText->text = "Stars: " + std::to_string(stars) + " of " + std::to_string(maxStars);
  _layout.scoreText->text = "Score: " + std::to_string(score);
}

void GameCompleteModal::RemapReferences(const Kiln::CloneMap& map) {
  DefaultModal::RemapReferences(map);
  _layout.okButton = map.Map(_layout.okButton);
  _layout.starsText = map.Map(_layout.starsText);
  _layout.scoreText = map.Map(_layout.scoreText);
}

}  // namespace UI::Modals
