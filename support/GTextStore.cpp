/*
 * Keeps strings in a chain of malloc'd blocks and fills only the newest one. Intern places a whole
 * string in one block, so its address stays fixed, while Append may spread a running text over
 * several. Pieces end in a zero byte, which WritePieces and GetText leave out as they restore the
 * oldest-first order. FreeAll invalidates the pointers Intern has returned.
 */
#include "support/GTextStore.h"

#include <cstdlib>
#include <cstring>
#include <vector>

// Header and characters share one allocation, with the text directly behind the header. The new
// block becomes the newest at once, and room left in the previous one is not used again.
CGTextStore::Block* CGTextStore::NewBlock(size_t capacity)
{
    if (capacity > (size_t)-1 - sizeof(Block))
        return nullptr;
    Block* block = (Block*)malloc(sizeof(Block) + capacity);
    if (!block)
        return nullptr;
    block->m_older = m_newest;
    block->m_used = 0;
    block->m_capacity = capacity;
    block->m_openText = false;
    m_newest = block;
    return block;
}

const char* CGTextStore::Intern(const char* text)
{
    return text ? Intern(text, strlen(text)) : nullptr;
}

const char* CGTextStore::Intern(const char* text, size_t length)
{
    // Keeps length + 1 and the block header from overflowing size_t.
    if (!text || length >= (size_t)-1 - sizeof(Block))
        return nullptr;
    Block* block = m_newest;
    if (!block || block->m_capacity - block->m_used < length + 1) {
        // A string longer than an ordinary block gets a block of its own;
        // the next string starts a new ordinary block behind it.
        block = NewBlock(length + 1 > (size_t)kBlockSize ? length + 1 : (size_t)kBlockSize);
        if (!block)
            return nullptr;
    }
    char* copy = block->Text() + block->m_used;
    memcpy(copy, text, length);
    copy[length] = '\0';
    block->m_used += length + 1;
    // Makes a following Append start behind this terminator, not on top of it.
    block->m_openText = false;
    return copy;
}

void CGTextStore::Append(const char* text)
{
    if (text)
        Append(text, strlen(text));
}

void CGTextStore::Append(const char* text, size_t length)
{
    if (!text)
        return;
    // With an empty store the loop runs even for an empty text and creates a block; otherwise an
    // empty text changes nothing.
    while (length > 0 || !m_newest) {
        Block* block = m_newest;
        // Continue the previous appended text by overwriting its terminator.
        size_t start = block ? block->m_used - (block->m_openText && block->m_used ? 1 : 0) : 0;
        // A block is usable only with room for one character and the terminator, so every pass
        // stores something and the loop ends.
        if (!block || start + 1 >= block->m_capacity) {
            block = NewBlock(kBlockSize);
            if (!block)
                return;
            start = 0;
        }
        // After "ab", m_used is 3; appending "cd" starts at 2 and leaves "abcd" with m_used 5. A
        // text of 200000 bytes in an empty store is split into 131071 and 68929.
        size_t room = block->m_capacity - start - 1;
        size_t part = length < room ? length : room;
        memcpy(block->Text() + start, text, part);
        block->Text()[start + part] = '\0';
        block->m_used = start + part + 1;
        block->m_openText = true;
        text += part;
        length -= part;
    }
}

bool CGTextStore::WritePieces(PieceWriter write, void* context) const
{
    // Blocks are chained newest first: they are taken in the other order.
    std::vector<const Block*> blocks;
    for (const Block* b = m_newest; b; b = b->m_older)
        blocks.push_back(b);
    for (auto b = blocks.rbegin(); b != blocks.rend(); ++b) {
        const char* text = (*b)->Text();
        size_t used = (*b)->m_used;
        for (size_t i = 0; i < used;) {
            const char* zero = (const char*)memchr(text + i, '\0', used - i);
            size_t run = zero ? (size_t)(zero - (text + i)) : used - i;
            // An empty interned string gives a run of 0 and is not handed to write.
            if (run > 0 && !write(text + i, run, context))
                return false;
            i += run + 1;
        }
    }
    return true;
}

char* CGTextStore::GetText(size_t* lengthOut) const
{
    size_t total = 0;
    for (const Block* b = m_newest; b; b = b->m_older)
        total += b->m_used;
    // total already includes the terminators of the pieces; the extra byte gives an empty store
    // room for its final zero.
    char* out = (char*)malloc(total + 1);
    if (!out) {
        if (lengthOut)
            *lengthOut = 0;
        return nullptr;
    }
    // Blocks are chained newest first: fill the output from its end.
    size_t end = total;
    for (const Block* b = m_newest; b; b = b->m_older) {
        // With 10 bytes in the oldest block and 5 in the newest, the newest goes to offset 10 and
        // the oldest to 0.
        end -= b->m_used;
        memcpy(out + end, b->Text(), b->m_used);
    }
    // Drop the terminators of the pieces.
    size_t kept = 0;
    for (size_t i = 0; i < total; ++i) {
        const char* zero = (const char*)memchr(out + i, '\0', total - i);
        size_t run = zero ? (size_t)(zero - (out + i)) : total - i;
        // Source and target can overlap, which memcpy does not allow. kept never gets ahead of i,
        // so no unread byte is overwritten.
        memmove(out + kept, out + i, run);
        kept += run;
        // Stops on the terminator, and the loop's own ++i steps over it.
        i += run;
    }
    out[kept] = '\0';
    if (lengthOut)
        *lengthOut = kept + 1;
    return out;
}

void CGTextStore::FreeAll()
{
    while (m_newest) {
        // Read before the free, since the link lives inside the block being released.
        Block* older = m_newest->m_older;
        free(m_newest);
        m_newest = older;
    }
}
