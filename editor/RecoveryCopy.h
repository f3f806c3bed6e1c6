// Recovery copies: while a document has unsaved changes, its text is copied
// into the user's data folder at most once a minute, so a crash loses at most
// the last minute of work. A save, or a text back as on disk, removes the copy;
// so does a clean close. The next session on the same scene file finds a copy
// left behind and offers it: recover (the copy's text becomes the document's,
// one undo step, unsaved) or discard (the copy is removed). Until the maker
// chooses, the copy found is kept as it is: nothing newer overwrites it.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace vx::editor {

class EditorSession;
class SceneDocument;

class RecoveryCopy {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kInterval{60};

  // The data folder's "recovery" folder.
  static std::filesystem::path DefaultFolder();

  // The copy for `scene` (the same file however it was named) in `folder`;
  // reads what an earlier session left there.
  RecoveryCopy(std::filesystem::path folder, const std::filesystem::path& scene);

  const std::filesystem::path& File() const { return file_; }
  // A copy an earlier session left, holding text other than the document's; until Recover or Discard.
  bool Offered() const { return left_.has_value(); }
  // When the offered copy was written, for the console: "2027-01-02 22:51 UTC".
  const std::string& OfferedWhen() const { return leftWhen_; }
  // Drops the offer when the copy holds what the document holds already (the work was saved after all).
  void Check(const SceneDocument& document);

  // The offered copy's text becomes the session's document, as one edit. When
  // the scene reader refuses it: false, the console says why, and the copy is
  // kept beside, renamed "....not-recovered".
  bool Recover(EditorSession& session);
  // Removes the offered copy.
  void Discard();

  // Called as time passes: writes the text when it has unsaved changes that
  // the copy lacks and the last copy is `kInterval` old (the first at once);
  // removes the copy once nothing is unsaved. Does nothing while a copy is
  // offered. Returns why a copy could not be written, the first time only
  // (it is tried again each interval); else empty.
  std::string Keep(const SceneDocument& document, Clock::time_point now);
  // A clean close: the copy goes, unless one is still offered.
  void Close();

 private:
  void Remove();

  std::filesystem::path file_;
  std::optional<std::string> left_;  // the copy found on opening, while offered
  std::string leftWhen_;
  std::optional<std::string> written_;        // what this session last wrote; none when there is no copy of ours
  std::optional<Clock::time_point> triedAt_;  // the last write, done or failed
  bool failing_ = false;                      // the last write failed: the next failure is not said again
};

}  // namespace vx::editor
