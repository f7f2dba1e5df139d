// Texts between the page's script and the module travel as UTF-8 bytes in the module's memory.

// A byte order mark is a text's first character, as the logic counts it: the decoder keeps it.
Module.utf8Text = function (pointer, size) {
    return new TextDecoder('utf-8', {ignoreBOM: true})
        .decode(HEAPU8.subarray(pointer, pointer + size));
};

// A text written into the module's memory as UTF-8, in one piece or in several, encoded straight
// into that memory: for megabytes of ASCII a millisecond or so where an array of their own and
// its copy take a tenth of a second. The room is one byte a character at first, as solutions
// are; it grows only for what does not fit. The module frees the memory.
Module.HeapTextWriter = function (length) {
    this.unitsLeft = length;
    this.room = length;
    this.pointer = _malloc(length + 1);
    this.size = 0;
};

Module.HeapTextWriter.prototype.append = function (text) {
    this.unitsLeft -= text.length;
    var done = this.encodeInto(text);
    if (done.read < text.length) {
        var rest = text.slice(done.read);
        // A character takes at most three bytes for each of its units.
        this.room = this.size + 3 * rest.length + this.unitsLeft;
        var larger = _malloc(this.room + 1);
        HEAPU8.copyWithin(larger, this.pointer, this.pointer + this.size);
        _free(this.pointer);
        this.pointer = larger;
        this.encodeInto(rest);
    }
};

Module.HeapTextWriter.prototype.encodeInto = function (text) {
    var done = new TextEncoder().encodeInto(
        text, HEAPU8.subarray(this.pointer + this.size, this.pointer + this.room));
    this.size += done.written;
    return done;
};

// Ends the text with a NUL and gives its address.
Module.HeapTextWriter.prototype.finish = function () {
    HEAPU8[this.pointer + this.size] = 0;
    return this.pointer;
};

// Memory that the module has only just been given costs several milliseconds a megabyte at its
// first write on some machines (a virtual machine's pages are handed to it at that write). A run
// on a text of megabytes makes copies of it in one task; written beforehand, a piece between
// yields, and freed, the memory is already the module's when the copies take it again. It is
// taken a piece at a time, so that the room the module already has between the blocks it holds
// is used before new memory is asked for.
Module.MemoryWarmer = function (bytes) {
    this.bytesLeft = bytes;
    this.pieces = [];
};

// Takes and writes the next piece; false when all is written, or when the module can take no
// more.
Module.MemoryWarmer.prototype.warmPiece = function (pieceBytes) {
    var size = Math.min(this.bytesLeft, pieceBytes);
    var pointer = _malloc(size);
    if (!pointer) {
        this.bytesLeft = 0;
        return false;
    }
    this.pieces.push(pointer);
    HEAPU8.fill(0, pointer, pointer + size);
    this.bytesLeft -= size;
    return this.bytesLeft > 0;
};

// Gives back all it took.
Module.MemoryWarmer.prototype.finish = function () {
    this.pieces.forEach(function (pointer) { _free(pointer); });
    this.pieces = [];
};

// The text's bytes in memory that the module frees; their number is written at sizePointer.
Module.heapText = function (text, sizePointer) {
    var writer = new Module.HeapTextWriter(text.length);
    writer.append(text);
    HEAPU32[sizePointer >> 2] = writer.size;
    return writer.finish();
};

Module.heapBytes = function (bytes, sizePointer) {
    var pointer = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, pointer);
    HEAPU8[pointer + bytes.length] = 0;
    if (sizePointer)
        HEAPU32[sizePointer >> 2] = bytes.length;
    return pointer;
};

// Calls an entry point with a list of byte arrays and texts, each passed as its address and
// size, then further arguments; frees the copies when it returns.
Module.callWithBytes = function (name, returnType, pieces, further) {
    var pointers = [];
    var args = [];
    var types = [];
    pieces.forEach(function (piece) {
        var bytes = typeof piece === 'string' ? new TextEncoder().encode(piece) : piece;
        var pointer = Module.heapBytes(bytes, 0);
        pointers.push(pointer);
        args.push(pointer, bytes.length);
        types.push('number', 'number');
    });
    (further || []).forEach(function (value) {
        args.push(value);
        types.push(typeof value === 'string' ? 'string' : 'number');
    });
    try {
        return Module.ccall(name, returnType, types, args);
    } finally {
        pointers.forEach(function (pointer) { _free(pointer); });
    }
};
