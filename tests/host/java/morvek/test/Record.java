package morvek.test;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/** The calls a test bridge class received, in the form the native test describes them. */
public final class Record {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, Long> answers = new HashMap<>();
    private static String lastThread = "";

    private Record() {}

    public static synchronized void add(String method, String signature, Object... args) {
        StringBuilder line = new StringBuilder(method).append(' ').append(signature);
        for (Object a : args) {
            line.append(' ');
            if (a instanceof String) {
                quote(line, (String) a);
            } else {
                line.append(a);
            }
        }
        calls.add(line.toString());
        lastThread = Thread.currentThread().getName();
    }

    static synchronized long answer(String method) {
        add(method, "()J");
        Long value = answers.get(method);
        return value == null ? 0 : value;
    }

    private static void quote(StringBuilder out, String s) {
        out.append('"');
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if (c == '"' || c == '\\') {
                out.append('\\').append(c);
            } else if (c >= 0x20 && c < 0x7f) {
                out.append(c);
            } else {
                out.append(String.format("\\u%04X", (int) c));
            }
        }
        out.append('"');
    }

    /** Every call since the last drain, one per line. */
    public static synchronized String drain() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    public static synchronized void setAnswer(String method, long value) {
        answers.put(method, value);
    }

    public static synchronized String lastThread() {
        return lastThread;
    }

    /** Live threads of that name: a thread the bridge attached must be gone once it ends. */
    public static int countThreads(String name) {
        int n = 0;
        for (Thread t : Thread.getAllStackTraces().keySet()) {
            if (t.getName().equals(name)) n++;
        }
        return n;
    }
}
