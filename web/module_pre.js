// Texts between the page's script and the module travel as UTF-8 bytes in the module's memory.

// A byte order mark is a text's first character, as the logic counts it: the decoder keeps it.
Module.utf8Text = function (pointer, size) {
    return new TextDecoder('utf-8', {ignoreBOM: true})
        .decode(HEAPU8.subarray(pointer, pointer + size));
};

// The text's bytes in memory that the module frees; their number is written at sizePointer.
Module.heapText = function (text, sizePointer) {
    return Module.heapBytes(new TextEncoder().encode(text), sizePointer);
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
