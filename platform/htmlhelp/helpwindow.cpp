/*
 * A help viewer for a compiled help file. HelpBrowser serves the file's pages, style sheets and
 * pictures through chm: URLs, and hands only http, https and mailto links to the desktop.
 * HelpWindow builds a contents tree and a keyword index from the file's sitemaps, and opens the
 * entry a user picks in the browser. Each page change selects the matching tree entry through a
 * map keyed by normalised page path. placeOver must come before the first show, since only that
 * show fits the tree's width and centres the window over the caller.
 */
#include "htmlhelp/helpwindow.h"

#include "htmlhelp/helptext.h"
#include "htmlhelp/sitemap.h"

#include <QAction>
#include <QDesktopServices>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QSplitter>
#include <QStringList>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Every page inside the help file carries this scheme; loadResource and doSetSource use it to tell
// the file's own pages from outside links.
const QString Scheme = QStringLiteral("chm");
// Compared with the lowercased scheme, so "HTTP" passes as well.
const QStringList OutsideSchemes = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")};
// Tree and list items keep their entry's local page path under this role.
constexpr int LocalRole = Qt::UserRole;

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

HelpBrowser::HelpBrowser(const ChmFile &file, QWidget *parent)
    : QTextBrowser(parent), m_file(file)
{
    setOpenLinks(true);
    setOpenExternalLinks(false);
    // A line, a table cell too, breaks between words and never inside one.
    setWordWrapMode(QTextOption::WordWrap);
}

// The fragment is the text after the first '#': "page.htm#top" gets fragment "top".
QUrl HelpBrowser::urlOf(const QString &local)
{
    QUrl url;
    url.setScheme(Scheme);
    url.setPath(ChmFile::normalise(local));
    const qsizetype hash = local.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        url.setFragment(local.mid(hash + 1));
    return url;
}

QVariant HelpBrowser::loadResource(int type, const QUrl &name)
{
    // Any URL that is not a chm one yields an empty QVariant, so nothing outside the file is
    // loaded.
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    if (url.scheme() != Scheme)
        return QVariant();
    // A null result means the file has no such page.
    const QByteArray bytes = m_file.read(url.path());
    switch (type) {
    case QTextDocument::HtmlResource:
        // The missing path is HTML-escaped, so it shows as text inside the notice.
        if (bytes.isNull())
            return QStringLiteral("<html><body><h2>Seite nicht gefunden</h2>"
                                  "<p>Die Seite „%1“ ist in der Hilfedatei nicht enthalten.</p>"
                                  "</body></html>")
                .arg(escaped(url.path()));
        return helptext::decode(bytes);
    case QTextDocument::StyleSheetResource:
        return helptext::decode(bytes);
    default:
        // Pictures: QTextDocument decodes the bytes itself.
        return bytes.isNull() ? QVariant() : QVariant(bytes);
    }
}

void HelpBrowser::doSetSource(const QUrl &name, QTextDocument::ResourceType type)
{
    // Relative to the page shown; the first page of all is named in full.
    const QUrl url = name.isRelative() && !source().isEmpty() ? source().resolved(name) : name;
    // Links out of the help file go to the desktop's own programs: only
    // web pages and mail, never a file or another program's own scheme,
    // which the desktop would open or run.
    if (!url.isEmpty() && url.scheme() != Scheme) {
        // Any other scheme is only reported, and the browser stays on its current page.
        if (OutsideSchemes.contains(url.scheme().toLower()))
            QDesktopServices::openUrl(url);
        else
            std::fprintf(stderr, "murvel: the help does not follow the link %s: only http, https and mailto links lead out of it\n",
                         url.toEncoded().constData());
        return;
    }
    // chm URLs reach the base class, which fetches their content through loadResource.
    QTextBrowser::doSetSource(url, type);
}

// The window owns the help file, and the browser reads it through a reference to *m_file.
HelpWindow::HelpWindow(std::unique_ptr<ChmFile> file)
    : m_file(std::move(file))
{
    setWindowTitle(m_file->title());
    setObjectName(QStringLiteral("HelpWindow"));
    // The help must not keep the program alive once its own windows are gone.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Closing the window deletes it, and with it the help file.
    setAttribute(Qt::WA_DeleteOnClose, true);

    auto *toolbar = new QToolBar(this);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_back = toolbar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Zurück"));
    m_back->setShortcut(QKeySequence::Back);
    // Both actions stay disabled until backwardAvailable and forwardAvailable, connected below,
    // enable them.
    m_back->setEnabled(false);
    m_forward = toolbar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Vor"));
    m_forward->setShortcut(QKeySequence::Forward);
    m_forward->setEnabled(false);

    m_tabs = new QTabWidget;
    m_contents = new QTreeWidget;
    m_contents->setHeaderHidden(true);
    m_contents->setObjectName(QStringLiteral("contents"));
    m_tabs->addTab(m_contents, QStringLiteral("&Inhalt"));

    auto *indexPage = new QWidget;
    auto *indexLayout = new QVBoxLayout(indexPage);
    auto *filterLabel = new QLabel(QStringLiteral("&Zu suchendes Schlüsselwort:"));
    m_filter = new QLineEdit;
    m_filter->setObjectName(QStringLiteral("indexFilter"));
    m_filter->setClearButtonEnabled(true);
    filterLabel->setBuddy(m_filter);
    m_index = new QListWidget;
    m_index->setObjectName(QStringLiteral("index"));
    indexLayout->addWidget(filterLabel);
    indexLayout->addWidget(m_filter);
    indexLayout->addWidget(m_index);
    m_tabs->addTab(indexPage, QStringLiteral("In&dex"));

    m_browser = new HelpBrowser(*m_file);
    m_browser->setObjectName(QStringLiteral("page"));

    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->addWidget(m_tabs);
    m_splitter->addWidget(m_browser);
    // The page pane takes any extra width, and the tabs keep theirs.
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({240, 600});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(m_splitter);
    resize(860, 600);

    // Both lists are built before any handler is connected, so buildIndex's selection of row 0
    // opens no page.
    buildContents();
    buildIndex();

    connect(m_back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);
    // Keeps the contents tree on the page shown, however it was reached.
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::selectContentsEntryOf);
    connect(m_contents, &QTreeWidget::itemClicked, this, &HelpWindow::openContentsEntry);
    connect(m_contents, &QTreeWidget::itemActivated, this, &HelpWindow::openContentsEntry);
    connect(m_index, &QListWidget::itemClicked, this, &HelpWindow::openIndexEntry);
    connect(m_index, &QListWidget::itemActivated, this, &HelpWindow::openIndexEntry);
    connect(m_filter, &QLineEdit::textChanged, this, &HelpWindow::filterIndex);
    m_filter->installEventFilter(this);
    // openIndexEntry ignores a null or hidden item, so Return with no keyword left opens nothing.
    connect(m_filter, &QLineEdit::returnPressed, this, [this] { openIndexEntry(m_index->currentItem()); });

    // Opened last, after the connections, so the tree already selects the default page's entry.
    openPage(m_file->defaultPage());
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::showEvent(QShowEvent *event)
{
    // Only a shown tree knows the room its entries get: the first time,
    // the window grows by what its widest entry lacks, the page keeps its width.
    if (!m_fitted) {
        m_fitted = true;
        // QTreeView declares sizeHintForColumn protected, and the cast reaches the public
        // declaration of QAbstractItemView. Example: widest entry 300, viewport 220 gives 80, so
        // both the tabs pane and the window grow by 80.
        const int lacking = static_cast<QAbstractItemView *>(m_contents)->sizeHintForColumn(0)
            - m_contents->viewport()->width();
        if (lacking > 0) {
            QList<int> sizes = m_splitter->sizes();
            sizes[0] += lacking;
            resize(width() + lacking, height());
            m_splitter->setSizes(sizes);
        }
        if (m_caller) {
            // A window manager frames this window only once it is shown,
            // around the place given to the client area: till then the
            // caller's frame is the best guess of its own.
            const QRect callerFrame = m_caller->frameGeometry(), callerClient = m_caller->geometry();
            // The distance from the caller's frame corner to its client area, used as the guess
            // for this window's frame.
            const QPoint frameTopLeft = callerClient.topLeft() - callerFrame.topLeft();
            // This window's size plus the caller's frame thickness, centred on the caller's frame.
            QRect place(QPoint(), size() + callerFrame.size() - callerClient.size());
            place.moveCenter(callerFrame.center());
            const QRect screen = m_caller->screen()->availableGeometry();
            // The max keeps the clamp's range valid when the window is wider than the screen, and
            // then pins it to the left edge. Example: screen 0–1919, width 900, left 1500: the
            // upper bound is 1020, so left becomes 1020.
            place.moveLeft(std::clamp(place.left(), screen.left(), std::max(screen.left(), screen.right() + 1 - place.width())));
            place.moveTop(std::clamp(place.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - place.height())));
            move(place.topLeft() + frameTopLeft);
        }
    }
    QWidget::showEvent(event);
}

void HelpWindow::placeOver(QWidget *caller)
{
    // window() turns any child widget into its top-level window.
    m_caller = caller ? caller->window() : nullptr;
    if (m_caller)
        setWindowIcon(m_caller->windowIcon());
}

void HelpWindow::buildContents()
{
    const QList<SitemapEntry> toc = sitemap::parse(helptext::decode(m_file->read(m_file->contentsFile())));
    const QIcon book = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon page = style()->standardIcon(QStyle::SP_FileIcon);
    // A std::function, so the lambda can call itself for each entry's children.
    std::function<void(const QList<SitemapEntry> &, QTreeWidgetItem *)> add =
        [&](const QList<SitemapEntry> &entries, QTreeWidgetItem *parent) {
            for (const SitemapEntry &e : entries) {
                auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_contents);
                item->setText(0, e.name);
                item->setData(0, LocalRole, e.local);
                // Entries with children get a book icon, leaves a page icon.
                item->setIcon(0, e.children.isEmpty() ? page : book);
                // When several entries name the same page, the first one in tree order is the one
                // selected.
                if (!e.local.isEmpty() && !m_contentsByPage.contains(ChmFile::normalise(e.local)))
                    m_contentsByPage.insert(ChmFile::normalise(e.local), item);
                add(e.children, item);
            }
        };
    add(toc, nullptr);
    // The whole tree is expanded before the first show, so showEvent measures its widest entry.
    m_contents->expandAll();
}

void HelpWindow::buildIndex()
{
    // Nested keywords are flattened into one list.
    const QList<SitemapEntry> index =
        sitemap::flatten(sitemap::parse(helptext::decode(m_file->read(m_file->indexFile()))));
    for (const SitemapEntry &e : index) {
        auto *item = new QListWidgetItem(e.name, m_index);
        item->setData(LocalRole, e.local);
    }
    if (m_index->count() > 0)
        m_index->setCurrentRow(0);
}

void HelpWindow::filterIndex(const QString &text)
{
    // Keywords that hold the typed text stay; the first one that begins
    // with it, or else the first that is left, is selected.
    const QString wanted = text.trimmed();
    QListWidgetItem *first = nullptr;
    QListWidgetItem *prefix = nullptr;
    for (int i = 0; i < m_index->count(); ++i) {
        QListWidgetItem *item = m_index->item(i);
        const bool match = item->text().contains(wanted, Qt::CaseInsensitive);
        item->setHidden(!match);
        if (match && !first)
            first = item;
        if (match && !prefix && item->text().startsWith(wanted, Qt::CaseInsensitive))
            prefix = item;
    }
    // When nothing matches, both are null and the list has no current item.
    m_index->setCurrentItem(prefix ? prefix : first);
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Up and Down in the keyword field walk through the keywords left.
    if (watched == m_filter && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            // The key goes to the list instead, and returning true keeps it from the line edit.
            QCoreApplication::sendEvent(m_index, event);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void HelpWindow::openIndexEntry(QListWidgetItem *item)
{
    if (item && !item->isHidden())
        openPage(item->data(LocalRole).toString());
}

void HelpWindow::openContentsEntry(QTreeWidgetItem *item)
{
    if (item && !item->data(0, LocalRole).toString().isEmpty())
        openPage(item->data(0, LocalRole).toString());
}

void HelpWindow::selectContentsEntryOf(const QUrl &page)
{
    // value() gives null for a page with no entry, which leaves the current selection alone.
    if (QTreeWidgetItem *item = m_contentsByPage.value(page.path()))
        m_contents->setCurrentItem(item);
}

void HelpWindow::openPage(const QString &local)
{
    if (!local.isEmpty())
        m_browser->setSource(HelpBrowser::urlOf(local));
}

QUrl HelpWindow::currentPage() const
{
    return m_browser->source();
}

void HelpWindow::showTab(Tab tab)
{
    // The enum value serves directly as the tab index, so it must follow the order in which the
    // constructor adds the tabs.
    m_tabs->setCurrentIndex(tab);
    if (tab == IndexTab) {
        m_filter->setFocus(Qt::OtherFocusReason);
        // Selecting the text lets the next keystroke replace the old keyword.
        m_filter->selectAll();
    } else {
        m_contents->setFocus(Qt::OtherFocusReason);
    }
}

HelpWindow::Tab HelpWindow::currentTab() const
{
    // Any index other than IndexTab reads as the contents tab.
    return m_tabs->currentIndex() == IndexTab ? IndexTab : ContentsTab;
}
