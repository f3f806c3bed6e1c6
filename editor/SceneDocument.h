// The scene file being edited, as its text: every edit rewrites only the bytes
// it touches (editor/JsonTextEdit.h), so a save changes what was edited and
// nothing else. Knows the text as it was on disk, to tell unsaved changes and
// to refuse overwriting a file someone else changed meanwhile.
#pragma once

#include "editor/JsonTextEdit.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace vx::editor {

// A document could not be opened or saved; the message names the file.
struct DocumentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Where an object or template sits in the document.
struct EntryPlace {
  std::string section;  // "objects" or "templates"
  size_t index = 0;
  JsonPath Path() const { return {section, index}; }
};

class SceneDocument {
 public:
  // Throws DocumentError when the file cannot be read or is not JSON.
  static SceneDocument Open(const std::filesystem::path& file);
  // An empty scene standing in for `file`, which could not be read or built:
  // the editor opens on it with the reason in its console, and it is never
  // written over the file (Save refuses; Save As writes elsewhere). A change
  // to the file (the maker fixed it) is reloaded as any change on disk is, and
  // then the document is the file's.
  static SceneDocument StandIn(const std::filesystem::path& file);
  // A new, empty scene to be saved as `file`, which does not exist yet:
  // nothing is written until the maker saves. Save writes it there unless a
  // file appeared there meanwhile (then it is a change on disk, as for any
  // document).
  static SceneDocument New(const std::filesystem::path& file);
  // "untitled.json" in `folder`, or "untitled-2.json" and so on when taken:
  // the first name nothing is at (a file, a folder, a link).
  static std::filesystem::path UntitledFile(const std::filesystem::path& folder);
  SceneDocument(std::filesystem::path file, std::string text);

  const std::filesystem::path& File() const { return file_; }
  const std::string& Text() const { return text_; }
  const nlohmann::json& Json() const { return json_; }
  // Takes a new text (an edit's, or an undone one's); throws DocumentError when it is not JSON.
  void SetText(std::string text);

  bool Modified() const { return text_ != onDisk_; }
  // A stand-in for a file that could not be read (StandIn), until a reload or a Save As.
  bool StandsIn() const { return standsIn_; }
  // Made by New and not written yet (until a Save, a Save As or a reload of a file that appeared).
  bool IsNew() const { return new_; }
  // Changes with every new text: what was computed from Json() is stale once it moved.
  uint64_t Revision() const { return revision_; }
  // Writes the text as every file is written (engine/core/FileWrite.h), so the
  // file is never half-written nor a link replaced. Throws DocumentError,
  // writing nothing, when the file on disk is no longer what was opened or last
  // saved, or for a new document when anything is at its file now (unless
  // `overwriteChange`: the maker was asked), or with the reason it could not
  // be written.
  void Save(bool overwriteChange = false);
  // The file's bytes when they are no longer what was opened or last saved
  // (someone else's edit, a `vornex capture`; for a new document, any file
  // that appeared at its name); none while they are, or when the file cannot
  // be read.
  std::optional<std::string> ChangedOnDisk() const;
  // The file holds `text` now (a reload took it): the document is unmodified while it holds the same.
  void TakeDiskText(std::string text) {
    onDisk_ = std::move(text);
    standsIn_ = false;
    new_ = false;
  }
  // Writes the text to `file` the same way and makes it the document's file.
  // Throws DocumentError, writing nothing and keeping the document's file,
  // when `file` cannot be written (a folder, a link, a missing folder) or when
  // another file is there and `replaceExisting` is false. The document's own
  // file is saved as Save saves it.
  void SaveAs(const std::filesystem::path& file, bool replaceExisting);

  // The object or template with this id, if the document has one.
  std::optional<EntryPlace> Find(const nlohmann::json& id) const;
  const nlohmann::json& Entry(const EntryPlace& place) const { return json_[place.section][place.index]; }
  // The section's entries (an empty array when the document has none).
  const nlohmann::json& Section(const std::string& section) const;
  // An integer id no entry has.
  int64_t FreshId() const;

 private:
  // The file is no longer what was opened or last saved.
  bool ChangedSinceRead() const;

  std::filesystem::path file_;
  std::string text_;
  std::string onDisk_;  // the file's bytes as opened or last saved
  nlohmann::json json_;
  uint64_t revision_ = 0;
  bool standsIn_ = false;
  bool new_ = false;
};

}  // namespace vx::editor
