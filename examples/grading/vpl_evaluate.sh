#!/bin/sh
# Moodle VPL's evaluation script: VPL runs it, then the vpl_execution it
# writes, and reads the grade and the comments from what that prints. Put
# this file, hw.tests and (with VPL's "run script" settings) quintape-run
# into the activity's execution files; the student hands in one .txt file.
cat > vpl_execution <<'SCRIPT'
#!/bin/sh
# TAP: a test point a test, then its points and, when it fails, why.
quintape-run --tests hw.tests --format tap -- *.txt | awk -v most="${VPL_GRADEMAX:-100}" '
    /^(not )?ok [0-9]+ - / {
        name = $0; sub(/^(not )?ok [0-9]+ - /, "", name); gsub(/\\#/, "#", name)
        failed = ($1 == "not"); hidden = 0; message = ""
    }
    /^  points: / { score += $2 }
    /^  max_points: / { max += $2 }
    /^  hidden: true/ { hidden = 1 }
    /^  message: / { message = substr($0, 12) }
    /^  \.\.\.$/ {
        if (failed && !hidden) print "Comment :=>> " name ": " message
        else if (failed) print "Comment :=>> " name ": failed (a hidden test)"
    }
    END { printf "Grade :=>> %.2f\n", (max > 0 ? most * score / max : 0) }'
SCRIPT
chmod +x vpl_execution
