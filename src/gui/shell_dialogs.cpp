/*
 * Builds the shell's small windows as Qt widgets: a splash and an About box that share the icon,
 * title and version helpers, a folder chooser, the file-location dialog and the drive-change
 * prompt. FileLocationWindow keeps its two line edits in step with a FileLocationDialog logic
 * object. It loads their texts from the logic, writes the boxes back into it on OK, and lets the
 * logic refuse a field, which keeps the dialog open. Its Browse buttons ask through the
 * replaceable browse function, which by default runs FilesDialog modally. AskOtherFolder builds
 * its dialog on the stack and reads the result from a local that its signal handlers write.
 */
#include "gui/shell_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

#include "common/texts.h"
#include "gui/grid_view.h"
#include "gui/workbench.h"
#include "model/benchmark_files.h"

namespace parvane::gui {

QIcon AppIcon() { return QIcon(QStringLiteral(":/parvane/parvane.png")); }

QString VersionText() {
  return QStringLiteral("Version %1.%2").arg(PARVANE_VERSION_MAJOR).arg(PARVANE_VERSION_MINOR);
}

// Qt treats a single '&' in label text as an access-key marker, so each one is doubled to show
// literally; a title "A & B" becomes "A && B".
QString TitleForLabel() { return QString::fromUtf8(kProgramTitle).replace('&', "&&"); }

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("Intro");
  const int dpi = logicalDpiX();
  // The size is given in twips and turned into pixels at the widget's horizontal logical DPI.
  setFixedSize(TwipsToPixels(5940, dpi), TwipsToPixels(3345, dpi));
  setStyleSheet("#Intro { background: white; border: 6px solid #f2c400; }");
  // A plain QWidget paints the background and border of its style sheet only with this attribute
  // set.
  setAttribute(Qt::WA_StyledBackground);
  auto* picture = new QLabel(this);
  picture->setPixmap(AppIcon().pixmap(96, 96));
  auto* title = new QLabel(TitleForLabel(), this);
  title->setObjectName("Label1");
  QFont big = title->font();
  // The title font is sized relative to the label's default, so it scales with the system font
  // rather than being fixed.
  big.setPointSize(big.pointSize() + 8);
  big.setBold(true);
  title->setFont(big);
  auto* version = new QLabel(VersionText(), this);
  version->setObjectName("Label2");
  auto* text = new QVBoxLayout;
  text->addStretch();
  text->addWidget(title);
  text->addWidget(version);
  text->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(24, 16, 24, 16);
  layout->addWidget(picture);
  layout->addSpacing(16);
  layout->addLayout(text, 1);
}

void SplashWindow::DropTopmost() {
  // Changing a window flag on a visible Qt widget hides it, so show() is needed to bring the
  // splash back without the stay-on-top hint.
  setWindowFlag(Qt::WindowStaysOnTopHint, false);
  show();
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About ") + QString::fromUtf8(kProgramTitle));
  auto* icon = new QLabel(this);
  icon->setPixmap(AppIcon().pixmap(64, 64));
  auto* title = new QLabel(TitleForLabel(), this);
  title->setObjectName("Label1");
  QFont bold = title->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 4);
  title->setFont(bold);
  auto* version = new QLabel(VersionText(), this);
  version->setObjectName("Label2");
  auto* blurb = new QLabel(tr("Tax-policy analysis with a computable general equilibrium model\n"
                              "of a national economy with a Federal and a State/Local government."),
                           this);
  auto* close = new QPushButton(tr("&Close"), this);
  close->setObjectName("butClose");
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* text = new QVBoxLayout;
  text->addWidget(title);
  text->addWidget(version);
  text->addSpacing(8);
  text->addWidget(blurb);
  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addSpacing(12);
  top->addLayout(text, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(close, 0, Qt::AlignRight);
}

FilesDialog::FilesDialog(const QString& startFolder, const QString& pattern, QWidget* parent) : QDialog(parent) {
  setWindowTitle(kSelectFolderCaption);
  drives_ = new QComboBox(this);
  drives_->setObjectName("Drives");
  // A POSIX system has no drive letters: the mounted volumes stand for them.
  QStringList roots;
  // The mounted volumes that are valid and ready fill the drive list; duplicate root paths are
  // dropped and the rest sorted, so each root appears once.
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
    if (volume.isValid() && volume.isReady()) roots << volume.rootPath();
  roots.removeDuplicates();
  roots.sort();
  drives_->addItems(roots);
  dirModel_ = new QFileSystemModel(this);
  // The folder tree lists only directories, without "." and "..", and its model is rooted at the
  // filesystem root so that a folder on any volume can be indexed.
  dirModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  dirModel_->setRootPath(QDir::rootPath());
  dirs_ = new QTreeView(this);
  dirs_->setObjectName("Dirs");
  dirs_->setModel(dirModel_);
  // Only the name column stays visible; the model's size, type and date columns are hidden.
  for (int c = 1; c < dirModel_->columnCount(); ++c) dirs_->hideColumn(c);
  dirs_->setHeaderHidden(true);
  fileModel_ = new QFileSystemModel(this);
  fileModel_->setFilter(QDir::Files);
  // The pattern may hold several wildcards separated by ';', e.g. "*.x;*.y" gives the two filters
  // "*.x" and "*.y". With setNameFilterDisables(false), files that do not match are hidden rather
  // than shown greyed.
  fileModel_->setNameFilters(pattern.split(';'));
  fileModel_->setNameFilterDisables(false);
  files_ = new QListView(this);
  files_->setObjectName("File");
  files_->setModel(fileModel_);
  files_->setEnabled(false);  // for orientation only
  text_ = new QLineEdit(this);
  text_->setObjectName("Text1");
  // The text box is disabled, so the chosen folder changes only by navigating; ChosenFolder reads
  // it back.
  text_->setEnabled(false);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole)->setObjectName("OKButton");
  buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole)->setObjectName("CancelButton");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Moving the current item in the tree shows that folder's files and path.
  connect(dirs_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) { ShowFolder(dirModel_->filePath(index)); });
  // Choosing a drive re-roots the tree at that volume and shows the volume's own files.
  connect(drives_, &QComboBox::currentTextChanged, this, [this](const QString& root) {
    dirs_->setRootIndex(dirModel_->index(root));
    ShowFolder(root);
  });
  auto* lists = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(text_);
  left->addWidget(dirs_, 1);
  left->addWidget(drives_);
  lists->addLayout(left, 1);
  lists->addWidget(files_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists, 1);
  layout->addWidget(buttons);
  resize(560, 380);
  // A start folder that does not exist falls back to the home folder. ShowFolder is also called
  // directly, so the box and the file list show the start folder as soon as the dialog opens.
  const QString start = QDir(startFolder).exists() ? startFolder : QDir::homePath();
  dirs_->setCurrentIndex(dirModel_->index(start));
  dirs_->scrollTo(dirModel_->index(start));
  ShowFolder(start);
}

// Points the file model and list at path and writes the path into the text box with a trailing
// '/', e.g. "/home/u" becomes "/home/u/". The cursor goes to the end so that the folder's tail
// stays visible. ChosenFolder returns this text, so a chosen folder ends in '/'.
void FilesDialog::ShowFolder(const QString& path) {
  fileModel_->setRootPath(path);
  files_->setRootIndex(fileModel_->index(path));
  QString shown = path;
  if (!shown.endsWith('/')) shown += '/';
  text_->setText(shown);
  text_->setCursorPosition(static_cast<int>(shown.size()));
}

QString FilesDialog::ChosenFolder() const { return text_->text(); }

// The logic object receives the workspace, the settings, the UI and, as a callback, a check of the
// session's required files under the program title.
FileLocationWindow::FileLocationWindow(Workbench& bench, QWidget* parent)
    : QDialog(parent), bench_(bench), logic_(bench.session.workspace, *bench.settings, bench.ui, [&bench] {
        return CheckRequiredFiles(bench.session, kProgramTitle);
      }) {
  setObjectName("FileLocation");
  setWindowTitle(kFileLocationCaption);
  // Index 0 is the data folder and 1 the temporary folder. The two Browse captions differ only in
  // their access key, so each button has its own keyboard shortcut.
  const char* frames[2] = {"Select the location of &data files", "Select the location of &temporary files"};
  const char* browseCaptions[2] = {"&Browse", "Bro&wse"};
  auto* layout = new QVBoxLayout(this);
  for (int i = 0; i < 2; ++i) {
    auto* frame = new QGroupBox(tr(frames[i]), this);
    boxes_[i] = new QLineEdit(frame);
    boxes_[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
    boxes_[i]->setMinimumWidth(360);
    auto* browseButton = new QPushButton(tr(browseCaptions[i]), frame);
    browseButton->setObjectName(QStringLiteral("butBrowse_%1").arg(i));
    // Browsing starts at the box's current text with the pattern for this row. A chosen folder
    // goes into the workspace's SelectedFolder as well as into the box, with the cursor at its
    // end; cancelling changes neither.
    connect(browseButton, &QPushButton::clicked, this, [this, i] {
      const QString pattern = FileLocationDialog::BrowsePattern(i);
      if (std::optional<QString> folder = browse(boxes_[i]->text(), pattern)) {
        bench_.session.workspace.SelectedFolder = folder->toStdString();
        boxes_[i]->setText(*folder);
        boxes_[i]->setCursorPosition(static_cast<int>(folder->size()));
      }
    });
    auto* row = new QHBoxLayout(frame);
    row->addWidget(boxes_[i], 1);
    row->addWidget(browseButton);
    layout->addWidget(frame);
  }
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName("butOK");
  ok->setDefault(true);
  buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole)->setObjectName("butCancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // browse is set after the buttons are connected; this is enough because no click can arrive
  // before exec runs. Tests may replace it. An empty start text falls back to the workspace's
  // DataFolder.
  browse = [this](const QString& start, const QString& pattern) -> std::optional<QString> {
    FilesDialog files(start.isEmpty() ? QString::fromStdString(bench_.session.workspace.DataFolder) : start,
                      pattern, this);
    if (files.exec() != QDialog::Accepted) return std::nullopt;
    return files.ChosenFolder();
  };
  // Load fills logic_.text, which is copied into the boxes before Activate runs.
  logic_.Load();
  for (int i = 0; i < 2; ++i) boxes_[i]->setText(QString::fromStdString(logic_.text[i]));
  logic_.Activate();
}

// On OK the boxes are copied into logic_.text, and Ok() returns the index of a refused box or a
// negative number. Ok may rewrite the texts, so they are copied back in both cases. A refused box
// is selected and focused, and QDialog::done is skipped so that exec keeps running. Every other
// result, including Escape and the window's close button, goes through Cancel.
void FileLocationWindow::done(int result) {
  if (result == QDialog::Accepted) {
    for (int i = 0; i < 2; ++i) logic_.text[i] = boxes_[i]->text().toStdString();
    const int invalid = logic_.Ok();
    for (int i = 0; i < 2; ++i) boxes_[i]->setText(QString::fromStdString(logic_.text[i]));
    if (invalid >= 0) {
      boxes_[invalid]->selectAll();
      boxes_[invalid]->setFocus();
      return;  // the dialog stays open
    }
  } else {
    logic_.Cancel();
  }
  QDialog::done(result);
}

void AskFileLocations(Workbench& bench, QWidget* parent) {
  FileLocationWindow dialog(bench, parent);
  dialog.exec();
}

// The editable combo offers the full folder first, then the home folder and the root of each
// writable mounted volume. update adds a trailing '/', stores the folder in chosen and explains
// the outcome in label1. The result is nothing when chosen is still the full folder or empty;
// otherwise it is chosen joined with fileName, e.g. "/mnt/b/" and "out.dat" give "/mnt/b/out.dat".
std::optional<std::string> AskOtherFolder(QWidget* parent, const std::string& fileName,
                                          const std::string& fullFolder) {
  QDialog dialog(parent);
  dialog.setObjectName("NewDrive");
  dialog.setWindowTitle(QObject::tr("Drive change"));
  auto* label2 = new QLabel(&dialog);
  label2->setObjectName("Label2");
  label2->setText(QStringLiteral("Select a new destination folder\nfor file ") +
                  QString::fromStdString(fileName).toUpper());
  auto* folders = new QComboBox(&dialog);
  folders->setObjectName("Drive1");
  folders->setEditable(true);
  folders->addItem(QString::fromStdString(fullFolder));
  // QDir::homePath has no trailing separator, so one is added to match the other entries.
  folders->addItem(QDir::homePath() + '/');
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
    if (volume.isValid() && volume.isReady() && !volume.isReadOnly()) folders->addItem(volume.rootPath());
  auto* browseButton = new QPushButton(QObject::tr("&Browse..."), &dialog);
  auto* label1 = new QLabel(&dialog);
  label1->setObjectName("Label1");
  label1->hide();
  auto* ok = new QPushButton(QObject::tr("&OK"), &dialog);
  ok->setObjectName("Command1");
  ok->setDefault(true);
  QString chosen;
  auto update = [&](const QString& folder) {
    QString f = folder;
    if (!f.endsWith('/')) f += '/';
    chosen = f;
    label1->show();
    // A different folder shows the full output name in upper case; the full folder itself asks for
    // another folder.
    if (f != QString::fromStdString(fullFolder))
      label1->setText("Output will be filed as\n\n          " + (f + QString::fromStdString(fileName)).toUpper());
    else
      label1->setText("Choose a folder other than " + QString::fromStdString(fullFolder));
  };
  // update is connected only after the items are added, so filling the combo does not run it;
  // chosen is given its start value just before exec.
  QObject::connect(folders, &QComboBox::currentTextChanged, &dialog, update);
  QObject::connect(browseButton, &QPushButton::clicked, &dialog, [&] {
    // The folder picker opens at the current choice. A cancelled pick returns an empty string and
    // is ignored; a picked folder goes into the combo, whose text change runs update.
    const QString folder = QFileDialog::getExistingDirectory(&dialog, QObject::tr("Drive change"), chosen);
    if (!folder.isEmpty()) folders->setCurrentText(folder);
  });
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(label2);
  auto* row = new QHBoxLayout;
  row->addWidget(folders, 1);
  row->addWidget(browseButton);
  layout->addLayout(row);
  layout->addWidget(label1);
  layout->addWidget(ok, 0, Qt::AlignRight);
  chosen = QString::fromStdString(fullFolder);
  dialog.exec();
  if (chosen == QString::fromStdString(fullFolder) || chosen.isEmpty()) return std::nullopt;
  return (chosen + QString::fromStdString(fileName)).toStdString();
}

}  // namespace parvane::gui
