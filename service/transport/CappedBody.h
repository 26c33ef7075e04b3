#pragma once

#include "RequestStream.h"

#include <algorithm>
#include <boost/asio/buffer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cstddef>
#include <cstdint>
#include <string>

namespace transport {

// A body kept up to a limit, in blocks as it arrives: what it holds is what
// has come, rounded up to a block, never what it declares. Past the limit,
// the bytes are still parsed (the framing must be followed to its end) but
// dropped, and the body is marked as too large.
struct CappedBody {
    // A body's largest block; a smaller first one for a body of unknown
    // length, so that a small chunked body holds little.
    static constexpr std::size_t blockBytes = 256 * 1024;
    static constexpr std::size_t firstBlockBytes = 4 * 1024;

    struct value_type {
        RequestStream::Body blocks;
        std::size_t size = 0;
        std::size_t held = 0; // the blocks' capacity
        std::size_t limit = 0;
        boost::optional<std::uint64_t> declared;
        bool overflowed = false;
    };

    class reader {
    public:
        template <bool isRequest, class Fields>
        reader(boost::beast::http::header<isRequest, Fields> &, value_type &body)
            : m_body(body)
        {
        }

        void init(const boost::optional<std::uint64_t> &length, boost::beast::error_code &ec)
        {
            ec = {};
            m_body.declared = length;
            if (length && *length > m_body.limit)
                m_body.overflowed = true;
        }

        template <class ConstBufferSequence>
        std::size_t put(const ConstBufferSequence &buffers, boost::beast::error_code &ec)
        {
            ec = {};
            const std::size_t size = boost::asio::buffer_size(buffers);
            if (!m_body.overflowed && size > m_body.limit - m_body.size)
                overflow(m_body);
            if (m_body.overflowed)
                return size;
            for (const auto buffer : boost::beast::buffers_range_ref(buffers))
                append(static_cast<const char *>(buffer.data()), buffer.size());
            return size;
        }

        void finish(boost::beast::error_code &ec) { ec = {}; }

    private:
        void append(const char *data, std::size_t size)
        {
            while (size > 0) {
                auto &blocks = m_body.blocks;
                if (blocks.empty() || blocks.back().size() == blocks.back().capacity()) {
                    // The rest of a declared length, or else twice what came
                    // so far, at most a block.
                    const std::size_t next = m_body.declared
                        ? static_cast<std::size_t>(*m_body.declared) - m_body.size
                        : std::max(firstBlockBytes, m_body.size);
                    blocks.emplace_back().reserve(std::min(next, blockBytes));
                    m_body.held += blocks.back().capacity();
                }
                std::string &block = blocks.back();
                const std::size_t n = std::min(size, block.capacity() - block.size());
                block.append(data, n);
                m_body.size += n;
                data += n;
                size -= n;
            }
        }

        value_type &m_body;
    };

    // Drops what was kept once the body is known to be too large, or is
    // not wanted any more.
    static void overflow(value_type &body)
    {
        body.overflowed = true;
        RequestStream::Body().swap(body.blocks);
        body.held = 0;
    }
};

using Parser = boost::beast::http::request_parser<CappedBody>;

} // namespace transport
