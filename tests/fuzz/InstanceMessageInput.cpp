/*
 * Feeds one message to a reader piece by piece, notes where the reader first calls it complete,
 * and checks the end state against the bytes fed.
 */
#include "fuzz/InstanceMessageInput.h"

#include "ptwutils/lib/InstanceMessage.h"

namespace zor::fuzz {

const char* instanceMessageInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return nullptr;
    // A first byte of 0 gives pieces of 1 byte and 255 gives 256, so the step is never zero and
    // the loop ends.
    const int piece = int(data[0]) + 1;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    InstanceMessage::Reader reader;
    int fed = 0;
    int consumed = -1;
    for (int at = 0; at < bytes.size(); at += piece) {
        const InstanceMessage::Reader::State before = reader.state();
        const InstanceMessage::Reader::State state = reader.feed(bytes.mid(at, piece));
        // The last piece may be short: 10 bytes in pieces of 4 give 4, 8 and 10.
        fed = qMin(bytes.size(), at + piece);
        // Only the change to Complete counts; later pieces must not move the mark.
        if (state == InstanceMessage::Reader::Complete && before != InstanceMessage::Reader::Complete)
            consumed = fed;
        if (state == InstanceMessage::Reader::Refused && reader.error().isEmpty())
            return "a refusal without a reason";
    }
    if (reader.state() == InstanceMessage::Reader::Complete) {
        if (InstanceMessage::encode(reader.text()) != bytes.left(consumed))
            return "the text read does not encode back to the frame";
        if (consumed != bytes.size())
            return "a frame followed by more bytes was taken";
    }
    if (reader.state() == InstanceMessage::Reader::Refused && !reader.text().isEmpty())
        return "a refused frame kept a text";
    return nullptr;
}

} // namespace zor::fuzz
