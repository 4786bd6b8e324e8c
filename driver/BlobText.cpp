#include "driver/BlobText.h"

#include <algorithm>

namespace interbase {

namespace {

// An open BLOB, closed when the object goes, also when reading it failed.
class OpenBlob {
public:
    OpenBlob(const ClientLibrary& client, isc_db_handle* database, isc_tr_handle* transaction, ISC_QUAD id)
        : client_(client)
    {
        client_.Check(client_.openBlob2, database, transaction, &handle_, &id, static_cast<ISC_USHORT>(0),
                      static_cast<const ISC_UCHAR*>(nullptr));
    }
    ~OpenBlob()
    {
        if (handle_ != 0) {
            ClientLibrary::Attempt(client_.closeBlob, &handle_);
        }
    }
    OpenBlob(const OpenBlob&) = delete;
    OpenBlob& operator=(const OpenBlob&) = delete;

    // Appends the next piece to `text`; false once the BLOB has no more.
    bool ReadPiece(std::string& text)
    {
        char buffer[32768];
        unsigned short length = 0;
        ISC_STATUS_ARRAY status{};
        const ISC_STATUS result =
            client_.getSegment(status, &handle_, &length, static_cast<unsigned short>(sizeof buffer), buffer);
        // isc_segment: the piece is part of a longer segment, which goes on
        // in the next call.
        if (result != 0 && result != isc_segment) {
            if (result == isc_segstr_eof) {
                return false;
            }
            throw client_.Failure(status);
        }
        // The length comes from the client: what lies beyond the buffer is
        // not the BLOB's.
        if (length > sizeof buffer) {
            throw DriverError("The client gave a BLOB segment longer than its buffer");
        }
        text.append(buffer, length);
        return true;
    }

private:
    const ClientLibrary& client_;
    isc_blob_handle handle_ = 0;
};

}  // namespace

std::string ReadBlobText(const ClientLibrary& client, isc_db_handle* database, isc_tr_handle* transaction, ISC_QUAD id,
                         std::size_t limit)
{
    std::string text;
    if (limit == 0) {
        return text;
    }
    OpenBlob blob(client, database, transaction, id);
    while (text.size() < limit && blob.ReadPiece(text)) {
    }
    text.resize(std::min(text.size(), limit));
    return text;
}

}  // namespace interbase
