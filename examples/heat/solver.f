C=======================================================================
C     Solver routines: one explicit time step, the residual, and the
C     recursive quadtree walk that sums the field over blocks.
C=======================================================================
      SUBROUTINE STEP
      INCLUDE 'grid.inc'
      INTEGER I, J
      REAL LAPL
      DO 20 J = 2, NY - 1
         DO 10 I = 2, NX - 1
            TNEW(I, J) = T(I, J) + ALPHA * DT * LAPL(I, J)
   10    CONTINUE
   20 CONTINUE
      RETURN
      END
C
      REAL FUNCTION LAPL(I, J)
      INCLUDE 'grid.inc'
      INTEGER I, J
      LAPL = T(I+1, J) + T(I-1, J) + T(I, J+1) + T(I, J-1)
     &     - 4.0 * T(I, J)
      RETURN
      END
C
      SUBROUTINE COPYIN
      INCLUDE 'grid.inc'
      INTEGER I, J
      DO 20 J = 2, NY - 1
         DO 10 I = 2, NX - 1
            T(I, J) = TNEW(I, J)
   10    CONTINUE
   20 CONTINUE
      END
C
C     RESID - largest change of the last step (maximum norm).
      REAL FUNCTION RESID()
      INCLUDE 'grid.inc'
      INTEGER I, J
      RESID = 0.0
      DO 20 J = 2, NY - 1
         DO 10 I = 2, NX - 1
            RESID = MAX(RESID, ABS(TNEW(I, J) - T(I, J)))
   10    CONTINUE
   20 CONTINUE
      RESID = SQRT(RESID * RESID)
      RETURN
      END
C
C     BLKSUM - sum of the field over a block, by splitting the block in
C     four until it is a single cell. BLKSUM and QUAD call each other.
      RECURSIVE REAL FUNCTION BLKSUM(I1, I2, J1, J2)
      INCLUDE 'grid.inc'
      INTEGER I1, I2, J1, J2
      REAL QUAD
      IF (I1 .EQ. I2 .AND. J1 .EQ. J2) THEN
         BLKSUM = T(I1, J1)
      ELSE IF (I1 .GT. I2 .OR. J1 .GT. J2) THEN
         BLKSUM = 0.0
      ELSE
         BLKSUM = QUAD(I1, I2, J1, J2)
      END IF
      RETURN
      END
C
      RECURSIVE REAL FUNCTION QUAD(I1, I2, J1, J2)
      INTEGER I1, I2, J1, J2, IM, JM
      REAL BLKSUM
      IM = (I1 + I2) / 2
      JM = (J1 + J2) / 2
      QUAD = BLKSUM(I1, IM, J1, JM) + BLKSUM(IM+1, I2, J1, JM)
     &     + BLKSUM(I1, IM, JM+1, J2) + BLKSUM(IM+1, I2, JM+1, J2)
      RETURN
      END
