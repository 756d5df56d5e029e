#include "platform/db/FbBlobs.h"

#include "platform/db/Database.h"
#include "platform/db/FbClient.h"

#include <algorithm>
#include <limits>

namespace lp {

QByteArray FbBlobs::read(const ISC_QUAD& id) const
{
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    ISC_QUAD quad = id;
    isc_open_blob2(status, m_database.handle(), m_transaction.handle(), &blob, &quad, 0, nullptr);
    fb::check(status);
    auto fail = [&] {
        ISC_STATUS_ARRAY closeStatus;
        isc_close_blob(closeStatus, &blob);
        fb::check(status);
    };
    // On the embedded engine the blob's length first: read to it, the end needs no further call
    // (the engine's end of blob costs it an exception inside). Through a server asking the length
    // is one more round trip: there the segments are read to the end, which the client library
    // learns with the data it received.
    qint64 total = -1;
    if (!m_database.throughServer()) {
        const char items[] = {isc_info_blob_total_length};
        char info[32];
        if (isc_blob_info(status, &blob, sizeof items, items, sizeof info, info) == 0 &&
            info[0] == isc_info_blob_total_length) {
            const short size = short(isc_vax_integer(info + 1, 2));
            if (size > 0 && size <= 8)
                total = isc_vax_integer(info + 3, size);
        }
    }
    QByteArray data;
    if (total >= 0 && total <= std::numeric_limits<int>::max()) {
        data.resize(qsizetype(total));
        qsizetype at = 0;
        while (at < data.size()) {
            unsigned short length = 0;
            const auto wanted = static_cast<unsigned short>(std::min<qsizetype>(0xFFFF, data.size() - at));
            const ISC_STATUS r = isc_get_segment(status, &blob, &length, wanted, data.data() + at);
            if (r == isc_segstr_eof)
                break;
            if (r != 0 && r != isc_segment)
                fail();
            if (length == 0)
                break;
            at += length;
        }
        data.truncate(at);
    } else {
        char segment[32768];
        for (;;) {
            unsigned short length = 0;
            const ISC_STATUS r = isc_get_segment(status, &blob, &length, sizeof segment, segment);
            if (r == isc_segstr_eof)
                break;
            if (r != 0 && r != isc_segment)
                fail();
            data.append(segment, length);
        }
    }
    isc_close_blob(status, &blob);
    return data;
}

ISC_QUAD FbBlobs::write(const QByteArray& data) const
{
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    ISC_QUAD id{};
    isc_create_blob2(status, m_database.handle(), m_transaction.handle(), &blob, &id, 0, nullptr);
    fb::check(status);
    for (qsizetype at = 0; at < data.size(); at += 32000) {
        const auto length = static_cast<unsigned short>(qMin<qsizetype>(32000, data.size() - at));
        isc_put_segment(status, &blob, length, data.constData() + at);
        if (status[0] == 1 && status[1]) {
            ISC_STATUS_ARRAY cancelStatus;
            isc_cancel_blob(cancelStatus, &blob);
            fb::check(status);
        }
    }
    isc_close_blob(status, &blob);
    fb::check(status);
    return id;
}

} // namespace lp
