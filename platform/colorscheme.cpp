/*
 * Switches the application between a dark and a light look and keeps text legible on grounds that
 * widgets colour themselves. follow() takes the scheme from an environment variable or else from
 * the desktop portal over D-Bus, and hands it to apply(), as do later change signals and late
 * answers. apply() sets style and palette, then queues the existing widgets with the event filter,
 * which passes them to keepReadable() from the event loop. One State object holds the look
 * captured before the first change, the basis for every later decision.
 */
#include "platform/colorscheme.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace ColorScheme {

namespace {

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString PortalInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString AppearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString SchemeKey = QStringLiteral("color-scheme");
// The portal answers at once or not at all: the start does not wait longer.
constexpr int PortalTimeoutMs = 500;
// Widgets whose text colour was set here to stay readable.
constexpr const char *MadeReadable = "ondaraMadeReadable";

// Shared by all functions here through state(); there is one instance for the process.
struct State
{
    bool captured = false;
    QPalette original;     // the application's palette before any scheme
    QString originalStyle; // and its style
    Scheme current = Scheme::NoPreference;
    // Taken from the palette really in use, not from the scheme asked for: a dark platform with no
    // preference also sets it.
    bool darkShown = false;
    bool guarding = false; // inside keepReadable's own palette change
};
State &state()
{
    static State s;
    return s;
}

void capture(QApplication &app)
{
    State &s = state();
    // Only the first call takes the snapshot. A later one would record a palette that apply() had
    // set, and the platform's own look could not be restored.
    if (s.captured)
        return;
    s.captured = true;
    s.original = QApplication::palette();
    s.originalStyle = app.style() ? app.style()->name() : QString();
}

QPalette fusionLight()
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    // The factory returns null when it has no such style; a palette derived from a light grey then
    // stands in.
    return fusion ? fusion->standardPalette() : QPalette(QColor(0xEF, 0xEF, 0xEF));
}

void setStyleNamed(QApplication &app, const QString &name)
{
    // Setting a style makes Qt polish the widgets again, so a style already in use is left alone.
    // Names are compared without regard to case, and an empty name changes nothing.
    if (!name.isEmpty() && app.style() && app.style()->name().compare(name, Qt::CaseInsensitive) != 0)
        app.setStyle(name);
}

// Relative luminance and contrast ratio as the accessibility guidelines
// define them.
double luminance(const QColor &c)
{
    const auto channel = [](double v) {
        // Undoes the sRGB transfer curve, since the weights below apply to linear light.
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Black on
    // white gives 1.05 / 0.05 = 21, two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// Below this ratio a text is hard to read on its ground.
constexpr double LeastContrast = 3.0;

// The bits of the resolve mask that say a palette sets a role itself.
QPalette::ResolveMask maskOf(QPalette::ColorRole role)
{
    // Setting the role on an empty mask and reading the mask back yields the bits without relying
    // on how Qt lays them out.
    QPalette probe;
    probe.setResolveMask(0);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        probe.setColor(group, role, Qt::red);
    return probe.resolveMask();
}
// Covers the active group alone, because keepReadable() also reads the ground from that group.
QPalette::ResolveMask activeMaskOf(QPalette::ColorRole role)
{
    QPalette probe;
    probe.setResolveMask(0);
    probe.setColor(QPalette::Active, role, Qt::red);
    return probe.resolveMask();
}

// The widget itself or the nearest one around it (within its window) that
// gives itself a ground colour; nullptr when the ground is the scheme's.
const QWidget *groundSetter(const QWidget *w, QPalette::ResolveMask windowMask)
{
    // The window itself is still examined before the walk stops.
    for (; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if ((w->palette().resolveMask() & windowMask) != 0)
            return w;
    return nullptr;
}

// Watches every widget as it is polished or changes its palette. The check
// runs once the events of the change are through: an application palette
// reaches the widgets in steps.
class Guard : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
        case QEvent::PaletteChange:
        case QEvent::ApplicationPaletteChange:
            // The palette that keepReadable() sets raises PaletteChange synchronously; without the
            // guarding test each correction would queue another check.
            if (watched->isWidgetType() && !state().guarding)
                later(static_cast<QWidget *>(watched));
            break;
        default:
            break;
        }
        // The filter only observes, so every event goes on to its receiver.
        return false;
    }
    void later(QWidget *w)
    {
        m_waiting.append(w);
        // One queued call serves all widgets gathered until it runs.
        if (!m_scheduled) {
            m_scheduled = true;
            QMetaObject::invokeMethod(this, &Guard::checkWaiting, Qt::QueuedConnection);
        }
    }
    void checkWaiting()
    {
        m_scheduled = false;
        // The list is emptied before the loop, so a widget added during the checks waits for the
        // next run instead of changing the list being walked. The QPointers turn null for widgets
        // deleted in the meantime.
        const QList<QPointer<QWidget>> waiting = std::exchange(m_waiting, {});
        for (const QPointer<QWidget> &w : waiting)
            if (w)
                keepReadable(w);
    }

private:
    QList<QPointer<QWidget>> m_waiting;
    bool m_scheduled = false;
};
// Created by the first apply() and owned by the application object.
Guard *guard = nullptr;

// Follows the portal's change signal.
class Follower : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
public slots:
    void settingChanged(const QString &ns, const QString &key, const QDBusVariant &value)
    {
        // The signal reports every setting of the portal, so namespace and key are both compared.
        if (ns == AppearanceNamespace && key == SchemeKey && qApp)
            apply(*qApp, fromPortalValue(QVariant::fromValue(value)));
    }
};

QDBusMessage portalCall(const QString &method)
{
    // ReadOne and Read take the same two arguments, namespace and key, so one builder serves both.
    QDBusMessage call = QDBusMessage::createMethodCall(PortalService, PortalPath, PortalInterface, method);
    call << AppearanceNamespace << SchemeKey;
    return call;
}

std::optional<Scheme> readPortal(QDBusConnection &bus, QObject *receiver)
{
    if (!bus.isConnected())
        return std::nullopt;
    // Read is tried only if ReadOne is reported as an unknown method; any other error ends the
    // search, so a missing portal costs a single call.
    for (const QString &method : {QStringLiteral("ReadOne"), QStringLiteral("Read")}) {
        const QDBusMessage reply = bus.call(portalCall(method), QDBus::Block, PortalTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            return fromPortalValue(reply.arguments().constFirst());
        // A portal that is still starting answers later: its answer is taken
        // when it comes (unless a change came first).
        if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply")) {
            // The call is sent again without blocking. Meanwhile the caller gets no value and goes
            // on with NoPreference, which is what the handler tests for before it applies the late
            // answer.
            auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(portalCall(method)), receiver);
            QObject::connect(watcher, &QDBusPendingCallWatcher::finished, receiver, [](QDBusPendingCallWatcher *w) {
                const QDBusMessage late = w->reply();
                if (late.type() == QDBusMessage::ReplyMessage && !late.arguments().isEmpty() && qApp
                    && current() == Scheme::NoPreference)
                    apply(*qApp, fromPortalValue(late.arguments().constFirst()));
                w->deleteLater();
            });
            return std::nullopt;
        }
        // An old portal has no ReadOne; no portal at all answers neither.
        if (reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// Accepts the value from a method reply as well as from the change signal, which arrive wrapped in
// differing numbers of D-Bus variants.
Scheme fromPortalValue(const QVariant &value)
{
    QVariant v = value;
    // Unwraps at most three layers; anything nested deeper is still a variant and ends as
    // NoPreference.
    for (int i = 0; i < 3 && v.metaType() == QMetaType::fromType<QDBusVariant>(); ++i)
        v = qvariant_cast<QDBusVariant>(v).variant();
    // The type is checked because toLongLong() would also convert a string: the number 1 means
    // dark, the text "1" means no preference.
    switch (v.metaType().id()) {
    case QMetaType::UInt:
    case QMetaType::Int:
    case QMetaType::UShort:
    case QMetaType::Short:
    case QMetaType::UChar:
    case QMetaType::ULongLong:
    case QMetaType::LongLong:
        break;
    default:
        return Scheme::NoPreference;
    }
    const qlonglong n = v.toLongLong();
    return n == 1 ? Scheme::Dark : n == 2 ? Scheme::Light : Scheme::NoPreference;
}

std::optional<Scheme> fromName(const QString &name)
{
    // " Dark " is accepted like "dark"; any other word, and an empty text, gives no value.
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("dark"))
        return Scheme::Dark;
    if (n == QLatin1String("light"))
        return Scheme::Light;
    return std::nullopt;
}

QPalette darkPalette()
{
    const QColor window(0x2D, 0x2D, 0x30), base(0x1E, 0x1E, 0x1F), button(0x3C, 0x3C, 0x40);
    const QColor text(0xE8, 0xE8, 0xE8), disabledText(0x80, 0x80, 0x84);
    // The constructor derives all roles from two colours; the loop then replaces the ones listed,
    // in all three groups, so disabled text can differ.
    QPalette p(button, window);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool off = g == QPalette::Disabled;
        p.setColor(g, QPalette::Window, window);
        p.setColor(g, QPalette::WindowText, off ? disabledText : text);
        p.setColor(g, QPalette::Base, off ? window : base);
        p.setColor(g, QPalette::AlternateBase, QColor(0x28, 0x28, 0x2B));
        p.setColor(g, QPalette::Text, off ? disabledText : text);
        p.setColor(g, QPalette::PlaceholderText, QColor(0x9A, 0x9A, 0x9E));
        p.setColor(g, QPalette::Button, button);
        p.setColor(g, QPalette::ButtonText, off ? disabledText : text);
        p.setColor(g, QPalette::BrightText, QColor(0xFF, 0x6E, 0x6E));
        p.setColor(g, QPalette::Light, QColor(0x55, 0x55, 0x5A));
        p.setColor(g, QPalette::Midlight, QColor(0x48, 0x48, 0x4C));
        p.setColor(g, QPalette::Mid, QColor(0x2A, 0x2A, 0x2D));
        p.setColor(g, QPalette::Dark, QColor(0x1A, 0x1A, 0x1C));
        p.setColor(g, QPalette::Shadow, QColor(0x0A, 0x0A, 0x0A));
        p.setColor(g, QPalette::Highlight, off ? QColor(0x50, 0x50, 0x55) : QColor(0x3D, 0x7A, 0xD6));
        p.setColor(g, QPalette::HighlightedText, off ? disabledText : QColor(Qt::white));
        p.setColor(g, QPalette::Link, QColor(0x7F, 0xB2, 0xFF));
        p.setColor(g, QPalette::LinkVisited, QColor(0xB7, 0x94, 0xF6));
        p.setColor(g, QPalette::ToolTipBase, button);
        p.setColor(g, QPalette::ToolTipText, text);
    }
    return p;
}

QPalette lightPalette()
{
    const State &s = state();
    // Before the first capture the palette in use is still the platform's own.
    const QPalette original = s.captured ? s.original : QGuiApplication::palette();
    return isDark(original) ? fusionLight() : original;
}

// Compares ground with text instead of using a fixed threshold; equal luminance counts as light.
bool isDark(const QPalette &palette)
{
    return luminance(palette.color(QPalette::Active, QPalette::Window))
           < luminance(palette.color(QPalette::Active, QPalette::WindowText));
}

Scheme current()
{
    return state().current;
}

void apply(QApplication &app, Scheme scheme)
{
    capture(app);
    State &s = state();
    s.current = scheme;
    // Judged by the captured palette, not the present one, so switching from dark to light and
    // back gives the same result each time.
    const bool platformDark = isDark(s.original);
    if (scheme == Scheme::Dark && !platformDark) {
        // The style comes before the palette in each branch, because changing the style can set
        // the palette back.
        setStyleNamed(app, QStringLiteral("Fusion"));
        QApplication::setPalette(darkPalette());
    } else if (scheme == Scheme::Light && platformDark) {
        setStyleNamed(app, QStringLiteral("Fusion"));
        QApplication::setPalette(fusionLight());
    } else {
        // The platform's own look already is the scheme asked for.
        setStyleNamed(app, s.originalStyle);
        QApplication::setPalette(s.original);
    }
    s.darkShown = isDark(QApplication::palette());
    if (!guard) {
        guard = new Guard(&app);
        app.installEventFilter(guard);
    }
    // Widgets polished before the filter was installed have sent their events already, so all
    // existing ones are queued here.
    for (QWidget *w : QApplication::allWidgets())
        guard->later(w);
}

void keepReadable(QWidget *widget)
{
    State &s = state();
    if (!widget || s.guarding)
        return;
    static const QPalette::ResolveMask textMask = maskOf(QPalette::WindowText);
    static const QPalette::ResolveMask windowMask = activeMaskOf(QPalette::Window);
    QPalette p = widget->palette();
    s.guarding = true;
    if (!s.darkShown) {
        // A light scheme again: the window's own text colours come back.
        if (widget->property(MadeReadable).toBool()) {
            widget->setProperty(MadeReadable, QVariant());
            // Without these bits the text colour is no longer the widget's own, and setPalette()
            // fills it from the inherited palette.
            p.setResolveMask(p.resolveMask() & ~textMask);
            widget->setPalette(p);
        }
    } else if (const QWidget *grounded = groundSetter(widget, windowMask)) {
        // A ground the window chose (white, grey, a chart colour) under a
        // caption or box: the text takes black or white, whichever reads on
        // it, where the dark scheme's light text would not.
        const QColor ground = grounded->palette().color(QPalette::Active, QPalette::Window);
        // Other widgets on a coloured ground, such as input fields, keep their palette unless they
        // set the ground themselves. inherits() matches subclasses too.
        const bool caption = grounded == widget || widget->inherits("QLabel") || widget->inherits("QCheckBox")
                             || widget->inherits("QRadioButton") || widget->inherits("QGroupBox");
        // The dark scheme's text 0xE8E8E8 has a ratio of about 1.2 on white and is replaced; on
        // the grey 0x808080 it reaches about 3.2 and stays.
        if (caption && contrast(ground, p.color(QPalette::Active, QPalette::WindowText)) < LeastContrast) {
            // Near a luminance of 0.18 black and white read equally well, both at a ratio of about
            // 4.6; above it black is better, below it white.
            const bool lightGround = luminance(ground) > 0.18;
            const QColor text = lightGround ? QColor(Qt::black) : QColor(Qt::white);
            const QColor dimmed = lightGround ? QColor(0x6E, 0x6E, 0x6E) : QColor(0xA0, 0xA0, 0xA0);
            for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                p.setColor(g, QPalette::WindowText, g == QPalette::Disabled ? dimmed : text);
            // The mark lets the light branch above undo only the colours set here.
            widget->setProperty(MadeReadable, true);
            widget->setPalette(p);
        }
    }
    s.guarding = false;
}

// May be called again: the static variables keep one follower and one signal subscription.
void follow(QApplication &app)
{
    capture(app);
    if (const auto forced = fromName(qEnvironmentVariable("ONDARA_COLOR_SCHEME"))) {
        apply(app, *forced);
        // A forced scheme also skips the subscription below, so this call does not start following
        // the desktop.
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    static Follower *follower = nullptr;
    if (!follower)
        follower = new Follower(&app);
    // Applied even without an answer, because apply() also installs the filter that keeps text
    // readable on a dark platform.
    apply(app, readPortal(bus, follower).value_or(Scheme::NoPreference));
    static bool connected = false;
    if (bus.isConnected() && !connected) {
        connected = true;
        bus.connect(PortalService, PortalPath, PortalInterface, QStringLiteral("SettingChanged"), follower,
                    SLOT(settingChanged(QString, QString, QDBusVariant)));
    }
}

} // namespace ColorScheme

#include "colorscheme.moc"
