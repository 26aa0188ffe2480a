#pragma once
// The help viewer: the HTML pages of docs/help with a contents list, back and forward, and
// a search over every page.

#include <QDir>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace parvane::gui {

/// The page that explains the viewer itself (Help > Help on Help).
inline constexpr char kHelpOnHelpPage[] = "help-on-help.html";

class HelpWindow : public QWidget {
  Q_OBJECT
 public:
  /// Pages from `folder`, which holds index.html.
  explicit HelpWindow(const QString& folder, QWidget* parent = nullptr);
  void ShowPage(const QString& fileName);
  /// Lists the pages that contain `words` (all of them, any case).
  void Search(const QString& words);

  QTextBrowser* Browser() const { return browser_; }
  QListWidget* Contents() const { return contents_; }
  QListWidget* Matches() const { return matches_; }

 private:
  QDir folder_;
  QTextBrowser* browser_;
  QListWidget* contents_;
  QListWidget* matches_;
  QLineEdit* search_;
};

}  // namespace parvane::gui
