/*
 * A help browser for a folder of HTML pages. The contents list is built once: index.html first,
 * then the pages it links to in link order, then any other page sorted by name, each titled from
 * its <title>. Search reads every listed page again as plain text and lists the pages that contain
 * all the typed words. Clicking a match opens the page and highlights the first word. The Back and
 * Forward buttons follow the browser's history signals.
 */
#include "gui/help_window.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace parvane::gui {

namespace {
QString ReadPage(const QString& path) {
  QFile file(path);
  // A page that cannot be read gives an empty string, so its title falls back to the file name and
  // search never matches it.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

QString PageTitle(const QString& html, const QString& fallback) {
  // Non-greedy, so the first title is used. Because '.' does not match a newline, a title split
  // across lines falls back to the file name.
  static const QRegularExpression title("<title>(.*?)</title>", QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = title.match(html);
  return m.hasMatch() ? m.captured(1).trimmed() : fallback;
}

QString PlainText(const QString& html) {
  QTextDocument doc;
  // Parsing the page as HTML removes tags and decodes entities, so search matches only the text a
  // reader sees.
  doc.setHtml(html);
  return doc.toPlainText();
}
/// The pages of the contents: index.html's own order of links, then any other page by name.
QStringList PagesInContentsOrder(const QDir& folder) {
  const QString index = ReadPage(folder.filePath("index.html"));
  // Takes double-quoted hrefs up to ".html"; the text after a '#' is left out, so a link to
  // "a.html#part" yields "a.html".
  static const QRegularExpression link(R"re(href="([^"#]+\.html))re");
  QStringList pages{"index.html"};
  for (auto it = link.globalMatch(index); it.hasNext();) {
    const QString page = it.next().captured(1);
    // Duplicates and links to files missing from the folder are skipped, so each page appears
    // once.
    if (!pages.contains(page) && folder.exists(page)) pages << page;
  }
  for (const QString& page : folder.entryList({"*.html"}, QDir::Files, QDir::Name))
    if (!pages.contains(page)) pages << page;
  return pages;
}

QToolButton* NavigationButton(QWidget* parent, const QString& text, const char* name) {
  auto* button = new QToolButton(parent);
  button->setText(text);
  button->setObjectName(name);
  return button;
}

}  // namespace

HelpWindow::HelpWindow(const QString& folder, QWidget* parent) : QWidget(parent), folder_(folder) {
  setWindowTitle(tr("Parvane Help"));
  browser_ = new QTextBrowser(this);
  // Search paths let relative links and images inside pages load from the help folder.
  browser_->setSearchPaths({folder});
  browser_->setOpenExternalLinks(false);
  contents_ = new QListWidget(this);
  contents_->setObjectName("contents");
  matches_ = new QListWidget(this);
  matches_->setObjectName("matches");
  search_ = new QLineEdit(this);
  search_->setPlaceholderText(tr("Search the help"));
  search_->setClearButtonEnabled(true);
  QToolButton* back = NavigationButton(this, tr("< &Back"), "back");
  QToolButton* forward = NavigationButton(this, tr("&Forward >"), "forward");
  QToolButton* home = NavigationButton(this, tr("C&ontents"), "home");
  back->setEnabled(false);
  forward->setEnabled(false);

  for (const QString& page : PagesInContentsOrder(folder_)) {
    auto* item = new QListWidgetItem(PageTitle(ReadPage(folder_.filePath(page)), page), contents_);
    item->setData(Qt::UserRole, page);
  }

  // Both signals open the page: a single click, or activation with the keyboard or a double-click.
  connect(contents_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { ShowPage(item->data(Qt::UserRole).toString()); });
  connect(contents_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ShowPage(item->data(Qt::UserRole).toString()); });
  connect(matches_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    ShowPage(item->data(Qt::UserRole).toString());
    const QStringList words = search_->text().split(' ', Qt::SkipEmptyParts);
    // Highlights the first match of the first search word on the newly opened page.
    if (!words.isEmpty()) browser_->find(words.first());
  });
  connect(search_, &QLineEdit::returnPressed, this, [this] { Search(search_->text()); });
  connect(back, &QToolButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward, &QToolButton::clicked, browser_, &QTextBrowser::forward);
  connect(home, &QToolButton::clicked, this, [this] { ShowPage("index.html"); });
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QToolButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QToolButton::setEnabled);

  auto* side = new QWidget(this);
  auto* sideLayout = new QVBoxLayout(side);
  sideLayout->setContentsMargins(0, 0, 0, 0);
  sideLayout->addWidget(contents_, 2);
  sideLayout->addWidget(search_);
  sideLayout->addWidget(matches_, 1);
  auto* splitter = new QSplitter(this);
  splitter->addWidget(side);
  splitter->addWidget(browser_);
  splitter->setStretchFactor(1, 3);
  auto* bar = new QHBoxLayout;
  bar->addWidget(back);
  bar->addWidget(forward);
  bar->addWidget(home);
  bar->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(splitter, 1);
  resize(900, 640);
}

void HelpWindow::ShowPage(const QString& fileName) {
  browser_->setSource(QUrl::fromLocalFile(folder_.filePath(fileName)));
}

void HelpWindow::Search(const QString& words) {
  matches_->clear();
  const QStringList wanted = words.split(' ', Qt::SkipEmptyParts);
  if (wanted.isEmpty()) return;
  for (int i = 0; i < contents_->count(); ++i) {
    const QString page = contents_->item(i)->data(Qt::UserRole).toString();
    const QString text = PlainText(ReadPage(folder_.filePath(page)));
    bool all = true;
    // Every word must occur somewhere in the page, in any case; word order and distance do not
    // matter.
    for (const QString& word : wanted) all = all && text.contains(word, Qt::CaseInsensitive);
    if (!all) continue;
    auto* item = new QListWidgetItem(contents_->item(i)->text(), matches_);
    item->setData(Qt::UserRole, page);
  }
  if (matches_->count() == 0) new QListWidgetItem(tr("(no page found)"), matches_);
}

}  // namespace parvane::gui
