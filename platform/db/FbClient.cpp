/*
 * Turns the client library's status vectors into exceptions and builds the byte blocks it is
 * given. A status vector goes to check(), which asks failed() whether it holds an error,
 * connectionGone() whether the connection is lost, and messageOf() for the wording. Texts for the
 * server pass through textBytes(), so a character that cannot be encoded surfaces as the same
 * DatabaseError as a failure of the server.
 */
#include "platform/db/FbClient.h"

#include "platform/CodePage.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"

#include <map>

namespace lp {
// Counts errors, not connections: several calls failing on one lost connection add one apiece.
std::atomic<unsigned> connectionLossCount{0};
}

namespace lp::fb {

QString messageOf(const ISC_STATUS* status)
{
    QStringList lines;
    const ISC_STATUS* vector = status;
    char buffer[1024];
    // fb_interpret writes one message, moves vector on to the next and returns 0 when none is
    // left.
    while (fb_interpret(buffer, sizeof buffer, &vector) > 0)
        lines << lp::fromWin1252(QByteArray(buffer));
    return lines.join(QLatin1Char('\n'));
}

// A vector that carries only warnings has 0 as its second element and is no failure.
bool failed(const ISC_STATUS* status) { return status[0] == 1 && status[1] != 0; }

bool connectionGone(const ISC_STATUS* status)
{
    // The whole vector is searched, since the code for the loss may stand behind another one.
    for (const ISC_STATUS* p = status; *p != isc_arg_end;) {
        const ISC_STATUS kind = p[0];
        if (kind == isc_arg_gds) {
            switch (p[1]) {
            case isc_network_error:
            case isc_net_read_err:
            case isc_net_write_err:
            case isc_net_server_shutdown:
            case isc_lost_db_connection:
            case isc_conn_lost:
            case isc_att_shutdown:
            case isc_shutdown:
                return true;
            default:
                break;
            }
        }
        // An entry is a kind and a value, but a counted string takes three places: kind, length
        // and address. A step of two there would take the address for a kind.
        p += kind == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

void check(const ISC_STATUS* status)
{
    if (!failed(status))
        return;
    const bool gone = connectionGone(status);
    if (gone)
        connectionLossCount.fetch_add(1, std::memory_order_relaxed);
    throw DatabaseError(messageOf(status), int(isc_sqlcode(status)), long(status[1]), gone);
}

QByteArray textBytes(QStringView text)
{
    try {
        return lp::toWin1252Exact(text);
    } catch (const CodePageError& e) {
        throw DatabaseError(e.message());
    }
}

namespace {
void appendString(QByteArray& block, char tag, const QByteArray& value)
{
    // "abc" becomes tag, 3, a, b, c. Length and bytes are capped together at 255, the most one
    // length byte can hold.
    block += tag;
    block += char(qMin<qsizetype>(value.size(), 255));
    block += value.left(255);
}
} // namespace

QByteArray databaseParameters(const QStringList& lines, int dialect)
{
    QByteArray dpb;
    dpb += char(isc_dpb_version1);
    for (const QString& line : lines) {
        // Only the first = separates, so a value may contain more of them. The name is trimmed,
        // the value keeps its spaces; unknown names are skipped.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString name = line.left(eq).trimmed().toLower();
        const QByteArray value = textBytes(line.mid(eq + 1));
        if (name == QLatin1String("user_name"))
            appendString(dpb, isc_dpb_user_name, value);
        else if (name == QLatin1String("password"))
            appendString(dpb, isc_dpb_password, value);
        else if (name == QLatin1String("sql_role_name"))
            appendString(dpb, isc_dpb_sql_role_name, value);
        else if (name == QLatin1String("lc_ctype"))
            appendString(dpb, isc_dpb_lc_ctype, value);
    }
    dpb += char(isc_dpb_sql_dialect);
    dpb += char(1);
    dpb += char(dialect);
    return dpb;
}

QByteArray transactionParameters(const QStringList& lines)
{
    static const std::map<QString, char> tags = {
        {QStringLiteral("concurrency"), isc_tpb_concurrency},
        {QStringLiteral("consistency"), isc_tpb_consistency},
        {QStringLiteral("read_committed"), isc_tpb_read_committed},
        {QStringLiteral("rec_version"), isc_tpb_rec_version},
        {QStringLiteral("no_rec_version"), isc_tpb_no_rec_version},
        {QStringLiteral("wait"), isc_tpb_wait},
        {QStringLiteral("nowait"), isc_tpb_nowait},
        {QStringLiteral("read"), isc_tpb_read},
        {QStringLiteral("write"), isc_tpb_write},
        {QStringLiteral("autocommit"), isc_tpb_autocommit},
        {QStringLiteral("no_auto_undo"), isc_tpb_no_auto_undo},
    };
    QByteArray tpb;
    for (QString line : lines) {
        line = line.trimmed().toLower();
        // "isc_tpb_NoWait" and "nowait" both end up as "nowait" and give the same tag.
        if (line.startsWith(QLatin1String("isc_tpb_")))
            line = line.mid(8);
        if (line.isEmpty())
            continue;
        auto it = tags.find(line);
        if (it == tags.end())
            throw DatabaseError(QStringLiteral("Invalid transaction parameter: ") + line);
        tpb += it->second;
    }
    // The version byte has to lead the tags; without tags the block stays empty.
    if (!tpb.isEmpty())
        tpb.prepend(char(isc_tpb_version3));
    return tpb;
}

} // namespace lp::fb
