"""The Motif window manager hints that a shown window asks for, and the frame
the window manager drew around it, read from the X server through libxcb
(ctypes: no binding is needed): the window found by the start of its title
among the window manager's clients."""
import ctypes
import ctypes.util

xcb = ctypes.CDLL(ctypes.util.find_library("xcb"))

class Cookie(ctypes.Structure):
    _fields_ = [("sequence", ctypes.c_uint)]

class AtomReply(ctypes.Structure):
    _fields_ = [("response_type", ctypes.c_uint8), ("pad0", ctypes.c_uint8),
                ("sequence", ctypes.c_uint16), ("length", ctypes.c_uint32), ("atom", ctypes.c_uint32)]

class PropertyReply(ctypes.Structure):
    _fields_ = [("response_type", ctypes.c_uint8), ("format", ctypes.c_uint8),
                ("sequence", ctypes.c_uint16), ("length", ctypes.c_uint32),
                ("type", ctypes.c_uint32), ("bytes_after", ctypes.c_uint32),
                ("value_len", ctypes.c_uint32), ("pad0", ctypes.c_uint8 * 12)]

class Screen(ctypes.Structure):
    _fields_ = [("root", ctypes.c_uint32)]

class ScreenIterator(ctypes.Structure):
    _fields_ = [("data", ctypes.POINTER(Screen)), ("rem", ctypes.c_int), ("index", ctypes.c_int)]

xcb.xcb_connect.restype = ctypes.c_void_p
xcb.xcb_get_setup.restype = ctypes.c_void_p
xcb.xcb_get_setup.argtypes = [ctypes.c_void_p]
xcb.xcb_setup_roots_iterator.restype = ScreenIterator
xcb.xcb_setup_roots_iterator.argtypes = [ctypes.c_void_p]
xcb.xcb_intern_atom.restype = Cookie
xcb.xcb_intern_atom.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint16, ctypes.c_char_p]
xcb.xcb_intern_atom_reply.restype = ctypes.POINTER(AtomReply)
xcb.xcb_intern_atom_reply.argtypes = [ctypes.c_void_p, Cookie, ctypes.c_void_p]
xcb.xcb_get_property.restype = Cookie
xcb.xcb_get_property.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32, ctypes.c_uint32,
                                 ctypes.c_uint32, ctypes.c_uint32, ctypes.c_uint32]
xcb.xcb_get_property_reply.restype = ctypes.POINTER(PropertyReply)
xcb.xcb_get_property_reply.argtypes = [ctypes.c_void_p, Cookie, ctypes.c_void_p]
xcb.xcb_get_property_value.restype = ctypes.c_void_p
xcb.xcb_get_property_value.argtypes = [ctypes.POINTER(PropertyReply)]
xcb.xcb_disconnect.argtypes = [ctypes.c_void_p]

def window_hints(title_start):
    """[flags, functions, decorations, input mode, status], [] where the window
    asks for none, None where no such window is shown."""
    return client_property(title_start, b"_MOTIF_WM_HINTS")


def frame_extents(title_start):
    """The frame the window manager drew around the window, in pixels: [left,
    right, top, bottom], [] where it drew none, None where no such window is
    shown."""
    return client_property(title_start, b"_NET_FRAME_EXTENTS")


def client_property(title_start, property_name):
    """A 32-bit property of the window manager's client whose title starts so."""
    c = xcb.xcb_connect(None, None)
    root = xcb.xcb_setup_roots_iterator(xcb.xcb_get_setup(c)).data.contents.root
    def atom(name):
        r = xcb.xcb_intern_atom_reply(c, xcb.xcb_intern_atom(c, 0, len(name), name), None)
        return r.contents.atom
    def prop(window, name, kind, size):
        r = xcb.xcb_get_property_reply(c, xcb.xcb_get_property(c, 0, window, atom(name), kind, 0, 1024), None)
        if not r or r.contents.value_len == 0:
            return []
        n = r.contents.value_len
        data = ctypes.cast(xcb.xcb_get_property_value(r), ctypes.POINTER(size))
        return [data[i] for i in range(n)]
    ANY = 0
    found = None
    for window in prop(root, b"_NET_CLIENT_LIST", ANY, ctypes.c_uint32):
        name = bytes(prop(window, b"_NET_WM_NAME", ANY, ctypes.c_uint8)).decode("utf-8", "replace")
        if name.startswith(title_start):
            found = prop(window, property_name, ANY, ctypes.c_uint32)
    xcb.xcb_disconnect(c)
    return found

